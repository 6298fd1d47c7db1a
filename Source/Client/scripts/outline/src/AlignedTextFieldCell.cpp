/*
 * Centres a cell's text vertically and draws it; drawing takes its rect from titleRectForBounds,
 * so measuring and drawing share the same options.
 */
#include "scripts/AlignedTextFieldCell.h"

NS_DEFINE_CLASS_FACTORY(AlignedTextFieldCell, NSTextFieldCell, nullptr)

CGRect AlignedTextFieldCell::titleRectForBounds(CGRect bounds) const
{
    CGRect rect = NSTextFieldCell::titleRectForBounds(bounds);
    if (const auto& value = attributedStringValue()) {
        const CGRect text = NSAttributedStringBoundingRect(*value, rect.size, kDrawingOptions);
        if (text.size.height < rect.size.height) {
            rect.size.height = text.size.height;
            // With bounds at y 10 and 20 high, text 14 high starts at 13.
            rect.origin.y = bounds.origin.y + (bounds.size.height - text.size.height) / 2;
        }
    }
    rect.origin.x += 2;
    // Narrowing by the same 2 keeps the right edge where it was.
    rect.size.width -= 2;
    return rect;
}

void AlignedTextFieldCell::drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView*)
{
    const auto& value = attributedStringValue();
    if (!value)
        return;
    const bool inverted = isHighlighted() && backgroundStyle() == NSBackgroundStyleEmphasized;
    NSAttributedStringDraw(context, *value, titleRectForBounds(frame), kDrawingOptions, inverted ? 1 : 0);
}
