#pragma once

#include "AppKit/NSTextFieldCell.h"

// A text cell whose text stands centred in the cell's height.
class AlignedTextFieldCell : public NSTextFieldCell {
    NS_DECLARE_CLASS(AlignedTextFieldCell)
public:
    // Line fragment origin and truncation of the last visible line.
    static constexpr NSUInteger kDrawingOptions = NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingTruncatesLastVisibleLine;

    CGRect titleRectForBounds(CGRect bounds) const override;
    // Highlighted on a dark background, the text is drawn white.
    void drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView* view) override;
};
