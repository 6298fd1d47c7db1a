/*
 * Draws an ordinary text field with a light grey frame, one unit wide, just inside its bounds.
 */
#include "docwindow/DynamicToolTipTextField.h"

#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(DynamicToolTipTextField, NSTextField, nullptr)

void DynamicToolTipTextField::drawRect(CGContext& context, CGRect dirtyRect)
{
    // The base class draws first; its drawing would otherwise go over the frame lines.
    NSTextField::drawRect(context, dirtyRect);
    const CGRect b = bounds();
    context.SetRGBFillColor(0.925, 0.925, 0.925, 1);
    context.FillRect(CGRectMake(b.origin.x, b.origin.y, b.size.width, 1));
    context.FillRect(CGRectMake(b.origin.x, b.maxY() - 1, b.size.width, 1));
    context.FillRect(CGRectMake(b.origin.x, b.origin.y, 1, b.size.height));
    context.FillRect(CGRectMake(b.maxX() - 1, b.origin.y, 1, b.size.height));
}
