#include "Lattice/Animation.h"

namespace {
bool sAllowAnimation = true;
}

bool Animation::GetAllowAnimation() { return sAllowAnimation; }

void Animation::SetAllowAnimation(bool allow) { sAllowAnimation = allow; }
