#include "AppKit/NSTextFieldCell.h"

#include "AppKit/NSDrawing.h"

#include <algorithm>
#include <string>
#include <vector>

NS_DEFINE_CLASS_FACTORY(NSTextFieldCell, NSCell, nullptr)

namespace {

constexpr double kTextSize = 12;

// The text's lines: its own line breaks, and with wrapping the words that
// fit the width (a word wider than it stands alone).
std::vector<std::string> Lines(const std::string& text, double width, bool wrap)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        if (!wrap) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t at = 0;
            while (at <= paragraph.size()) {
                const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
                const std::string word = paragraph.substr(at, space - at);
                const std::string longer = line.empty() ? word : line + " " + word;
                if (!line.empty() && NSSizeOfText(longer, kTextSize).width > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = longer;
                }
                at = space + 1;
            }
            lines.push_back(line);
        }
        if (end >= text.size())
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> FittingLines(const NSAttributedString& text, CGSize size, NSUInteger options)
{
    std::vector<std::string> lines = Lines(text.string(), size.width, options & NSStringDrawingUsesLineFragmentOrigin);
    if (options & NSStringDrawingTruncatesLastVisibleLine) {
        const double lineHeight = NSSizeOfText("X", kTextSize).height;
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
        top -= lineHeight;
        NSDrawText(context, line, { { rect.origin.x, top }, { rect.size.width, lineHeight } }, kTextSize, false, grey);
    }
}

CGRect NSTextFieldCell::titleRectForBounds(CGRect bounds) const
{
    bounds.origin.x += 2;
    bounds.size.width = std::max(0.0, bounds.size.width - 4);
    return bounds;
}

void NSTextFieldCell::drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView*)
{
    if (m_value)
        NSAttributedStringDraw(context, *m_value, titleRectForBounds(frame), NSStringDrawingUsesLineFragmentOrigin);
}
