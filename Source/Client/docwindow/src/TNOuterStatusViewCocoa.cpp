#include "docwindow/TNOuterStatusViewCocoa.h"

#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(TNOuterStatusViewCocoa, NSView, nullptr)

void TNOuterStatusViewCocoa::drawRect(CGContext& context, CGRect)
{
    // A light strip, tinted by mode, with a darker line along its bottom.
    static constexpr CGFloat kTint[4][3] = { { 0.86, 0.88, 0.92 }, { 0.92, 0.88, 0.80 }, { 0.84, 0.84, 0.84 },
        { 0.90, 0.90, 0.86 } };
    const CGFloat* tint = kTint[m_mode >= 0 && m_mode < 4 ? m_mode : 0];
    const CGRect b = bounds();
    context.SetRGBFillColor(tint[0], tint[1], tint[2], 1);
    context.FillRect(b);
    context.SetRGBFillColor(0.55, 0.55, 0.55, 1);
    context.FillRect({ { 0, 0 }, { b.size.width, 1 } });
}
