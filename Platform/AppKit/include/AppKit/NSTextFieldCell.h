#pragma once

#include "AppKit/NSAttributedString.h"
#include "AppKit/NSCell.h"

class CGContext;

enum NSBackgroundStyle : NSInteger { NSBackgroundStyleNormal = 0, NSBackgroundStyleEmphasized = 1 };

// Options of a text's measuring and drawing (bits).
enum NSStringDrawingOptions : NSUInteger {
    NSStringDrawingUsesLineFragmentOrigin = 1,
    NSStringDrawingTruncatesLastVisibleLine = 32,
};

// The rectangle the text takes, drawn 12 points high: with the line
// fragment origin wrapped at words into the size's width, else on one
// line; truncating the last visible line keeps it to the lines that fit
// the size's height (one at least).
CGRect NSAttributedStringBoundingRect(const NSAttributedString& text, CGSize size, NSUInteger options);
// Draws the text as measured above from the rectangle's top; grey 1 is white.
void NSAttributedStringDraw(CGContext& context, const NSAttributedString& text, CGRect rect, NSUInteger options,
    double grey = 0);

// A cell that shows a text.
class NSTextFieldCell : public NSCell {
    NS_DECLARE_CLASS(NSTextFieldCell)
public:
    NSTextFieldCell() = default;

    const NSRef<NSAttributedString>& attributedStringValue() const { return m_value; }
    void setAttributedStringValue(NSRef<NSAttributedString> value) { m_value = std::move(value); }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on) { m_highlighted = on; }
    NSBackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(NSBackgroundStyle style) { m_backgroundStyle = style; }

    // Where the text goes in the bounds: the bounds less 2 points a side.
    virtual CGRect titleRectForBounds(CGRect bounds) const;
    // Draws the text in the title rectangle of the frame.
    virtual void drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView* view);

private:
    NSRef<NSAttributedString> m_value;
    bool m_highlighted = false;
    NSBackgroundStyle m_backgroundStyle = NSBackgroundStyleNormal;
};
