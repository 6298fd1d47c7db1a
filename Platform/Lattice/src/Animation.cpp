/*
 * Holds one process-wide switch for animations, which count as shown only while it is on and there
 * is a current NSPresenter.
 */
#include "Lattice/Animation.h"

#include "AppKit/NSPresenter.h"

namespace {
bool sAllowAnimation = true;
}

bool Animation::GetAllowAnimation() { return sAllowAnimation; }

void Animation::SetAllowAnimation(bool allow) { sAllowAnimation = allow; }

bool Animation::IsAnimationShown() { return sAllowAnimation && NSPresenter::current(); }
