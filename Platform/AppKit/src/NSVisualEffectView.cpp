/*
 * Fills its whole bounds with one opaque grey, taken from fillGrey() at each drawing.
 */
#include "AppKit/NSVisualEffectView.h"

#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(NSVisualEffectView, NSView, nullptr)

void NSVisualEffectView::drawRect(CGContext& context, CGRect)
{
    const double grey = fillGrey();
    context.SetRGBFillColor(grey, grey, grey, 1);
    context.FillRect(bounds());
}
