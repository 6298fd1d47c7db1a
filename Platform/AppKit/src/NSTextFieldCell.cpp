/*
 * Measures and draws attributed strings at one fixed text size, and draws a text cell's value with
 * them. Measuring and drawing both get their lines from FittingLines, so the same size and options
 * give the same line breaks in both.
 */
#include "AppKit/NSTextFieldCell.h"

#include "AppKit/NSDrawing.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

NS_DEFINE_CLASS_FACTORY(NSTextFieldCell, NSCell, nullptr)

namespace {

constexpr double kTextSize = 12;

std::vector<std::string> FittingLines(const NSAttributedString& text, CGSize size, NSUInteger options)
{
    const bool wrap = options & NSStringDrawingUsesLineFragmentOrigin;
    std::vector<std::string> lines
        = NSWrapText(text.string(), wrap ? size.width : std::numeric_limits<double>::infinity(), kTextSize);
    if (options & NSStringDrawingTruncatesLastVisibleLine) {
        const double lineHeight = NSSizeOfText("X", kTextSize).height;
        // Only whole lines count, but one is kept however low the area: a height of 40 with
        // 15-point lines gives 2, a height of 10 gives 1. Without the truncating option lines may
        // run past the bottom.
        const size_t fit = std::max<size_t>(1, size_t(size.height / lineHeight));
        if (lines.size() > fit)
            lines.resize(fit);
    }
    return lines;
}

}

CGRect NSAttributedStringBoundingRect(const NSAttributedString& text, CGSize size, NSUInteger options)
{
    const std::vector<std::string> lines = FittingLines(text, size, options);
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, NSSizeOfText(line, kTextSize).width);
    return { { 0, 0 }, { width, double(lines.size()) * NSSizeOfText("X", kTextSize).height } };
}

void NSAttributedStringDraw(CGContext& context, const NSAttributedString& text, CGRect rect, NSUInteger options,
    double grey)
{
    const double lineHeight = NSSizeOfText("X", kTextSize).height;
    double top = rect.origin.y + rect.size.height;
    for (const std::string& line : FittingLines(text, rect.size, options)) {
        // Lowered first, because a line's rectangle starts at its lower edge.
        top -= lineHeight;
        NSDrawText(context, line, { { rect.origin.x, top }, { rect.size.width, lineHeight } }, kTextSize, false, grey);
    }
}

CGRect NSTextFieldCell::titleRectForBounds(CGRect bounds) const
{
    bounds.origin.x += 2;
    // Two points are left free on each side, so 100 becomes 96; a cell narrower than 4 gets 0
    // instead of a negative width.
    bounds.size.width = std::max(0.0, bounds.size.width - 4);
    return bounds;
}

void NSTextFieldCell::drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView*)
{
    if (m_value)
        NSAttributedStringDraw(context, *m_value, titleRectForBounds(frame), NSStringDrawingUsesLineFragmentOrigin);
}
