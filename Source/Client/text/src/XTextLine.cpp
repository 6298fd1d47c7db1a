/*
 * Lays out and draws one line of text from units placed left to right. Units are added first, each
 * taking its left edge from the running width. AlignBaselines then works out the heights and the
 * shared baseline, and Justify shares out the spare width and moves the units past the left gap.
 * Mapping between offsets and positions, and drawing, read those results, so they come last.
 */
#include "text/XTextLine.h"

#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"
#include "XTextSquiggleLine.h"
#include "text/XTextUnderline.h"

#include <algorithm>
#include <cmath>

XTextLine::XTextLine(XText& text, const Vireo::ParagraphStyle& style, uint32_t start, uint32_t size)
    : m_text(text), m_start(start), m_size(size), m_style(style), m_startOfParagraph(text.IsStartOfParagraph(start)),
      m_endOfParagraph(text.IsEndOfParagraph(start, size)), m_endsWithBreak(text.EndsWithCR(start, size))
{
    m_destWidth = static_cast<float>(text.GetDestinationRectangle().width);
    if (style.HasMargins()) {
        // The call gets a copy, so m_destWidth keeps the full destination width.
        float w = m_destWidth;
        text.GetLineMetrics(style, m_startOfParagraph, w, m_leftGap, m_rightGap);
    }
}

XTextLine::~XTextLine()
{
    // Clearing here destroys the units before the layouts, whatever order the members are declared
    // in.
    m_units.clear();
    m_layouts.clear();
}

void XTextLine::AddTextUnit(std::unique_ptr<XITextUnit> u)
{
    // With m_textWidth at 30, a unit 20 wide gets left edge 30 and the total becomes 50.
    u->SetLeft(m_textWidth);
    m_textWidth += u->GetWidth();
    ++m_widthUnits;
    m_units.push_back(std::move(u));
}

void XTextLine::AddZeroWidthTextUnit(std::unique_ptr<XITextUnit> u)
{
    // The unit's width goes to m_trailingWidth instead of m_textWidth, so it doesn't count towards
    // the text width used for justification.
    u->SetLeft(m_textWidth);
    m_trailingWidth = u->GetWidth();
    m_units.push_back(std::move(u));
}

void XTextLine::AddTextUnitGroup(XTextUnitGroup& g)
{
    for (auto& u : g.Units())
        AddTextUnit(std::move(u));
    // The loop moved the units out and left null pointers behind, so the group is emptied.
    g.Units().clear();
}

void XTextLine::AddTextLayout(std::unique_ptr<XGraphicsTextLayout> l) { m_layouts.push_back(std::move(l)); }

float XTextLine::GetTextWidth() const
{
    float w = m_textWidth;
    for (size_t i = m_units.size(); i-- > 0;) {
        auto* u = dynamic_cast<XTextUnit*>(m_units[i].get());
        // Trailing white space is passed over so that the unit before it decides the italic
        // allowance; its own width stays in w.
        if (u && u->IsWhiteSpace() && i + 1 == m_units.size() && !(m_text.GetExpandOption() & 1))
            continue;
        // Room for the slant of a final italic unit: size 12 adds 1.5, size 24 adds 3.
        if (m_units[i]->GetCharStyle().face & Vireo::BaseCharacterStyle::kItalic)
            w += m_units[i]->GetCharStyle().size * 1.5f / 12;
        break;
    }
    return w;
}

float XTextLine::GetWidthRemaining() const
{
    return static_cast<float>(m_text.GetDestinationRectangle().width) - GetTextWidth() - m_leftGap - m_rightGap;
}

// m_paragraph must be set before this runs, including through Render, RenderBackground and
// CharOffsetToPosition.
double XTextLine::GetAbsoluteTop() const { return m_paragraph->GetTop() + m_offsetInParagraph; }

void XTextLine::AlignBaselines()
{
    if (m_units.empty()) {
        // An empty line still needs a height, so it takes the font metrics of the style at its
        // start.
        const auto& info = m_text.GetTextStyleInfoCache().GetStyleInfo(m_start);
        m_ascent = info.GetFontMetric().GetAscent();
        m_descent = info.GetFontMetric().GetDescent();
        m_leading = info.GetFontMetric().GetLeading();
    } else {
        m_ascent = m_descent = m_leading = -1;
        for (auto& u : m_units) {
            m_ascent = std::max(m_ascent, u->GetAscent());
            m_descent = std::max(m_descent, u->GetDescent());
            m_leading = std::max(m_leading, u->GetLeading());
        }
    }
    m_textHeight = m_ascent + m_descent + m_leading;
    float before = 0, after = 0;
    // The first line of the text gets no space before, and a paragraph that ends the text gets no
    // space after.
    if (m_startOfParagraph && m_start != 0)
        before = static_cast<float>(XText::ConvertToPixels(m_style.spaceBefore, m_style.spaceBeforeUnits, m_textHeight, 72));
    if (m_endOfParagraph && GetEnd() < m_text.GetLength())
        after = static_cast<float>(XText::ConvertToPixels(m_style.spaceAfter, m_style.spaceAfterUnits, m_textHeight, 72));
    m_lineAdvance = before + after + static_cast<float>(XText::GetLineHeightInPixels(m_textHeight, m_style));
    // Added only after m_textHeight is fixed. With ascent 10 and 6 of space before, the baseline
    // drops to 16 while m_textHeight stays as it was.
    m_ascent += before;
    m_descent += after;
    for (auto& u : m_units)
        u->SetBaseline(m_ascent);
}

void XTextLine::Justify()
{
    // Width 200, text 100 and gaps of 10 leave 80, so centring makes the left gap 50. Call this
    // once per layout: a second call would add to the gap and shift the units again.
    float remaining = static_cast<float>(m_text.GetDestinationRectangle().width) - GetTextWidth() - m_leftGap - m_rightGap;
    switch (m_style.justification) {
    case Vireo::ParagraphStyle::kCenter: m_leftGap += remaining / 2; break;
    case Vireo::ParagraphStyle::kRight: m_leftGap += remaining; break;
    case Vireo::ParagraphStyle::kFull: {
        // The last line of a paragraph keeps its natural width.
        if (m_endOfParagraph)
            break;
        int n = 0;
        for (auto& u : m_units)
            if (u->CanResize()) ++n;
        if (n == 0)
            break;
        // With 30 spare and three resizable units, each grows by 10; acc moves later units right
        // by the growth so far.
        float each = remaining / n, acc = 0;
        for (auto& u : m_units) {
            u->SetLeft(u->GetLeft() + acc);
            if (u->CanResize()) {
                u->SetWidth(u->GetWidth() + each);
                acc += each;
            }
        }
        m_textWidth += acc;
        break;
    }
    default: break;
    }
    ShiftLeftGapBy(m_leftGap);
    // Keeps trailing space inside the destination: width 200, text 150 and left gap 10 cut a
    // trailing width of 60 to 40.
    if (!(m_text.GetExpandOption() & 1))
        m_trailingWidth = std::max(0.f, std::min(m_trailingWidth, m_destWidth - GetTextWidth() - m_leftGap));
}

void XTextLine::ShiftLeftGapBy(float dx)
{
    for (auto& u : m_units)
        u->SetLeft(u->GetLeft() + dx);
}

void XTextLine::Reposition(int32_t shift)
{
    m_start += shift;
    for (auto& u : m_units)
        u->Reposition(shift);
}

void XTextLine::RefreshTextPointer()
{
    for (auto& u : m_units)
        u->RefreshTextPointer();
}

Vireo::CoordPoint XTextLine::CharOffsetToPosition(uint32_t offset) const
{
    double top = GetAbsoluteTop();
    // The end offset belongs after the last unit, so it is answered before the search and includes
    // the trailing width.
    if (offset == GetEnd())
        return { m_leftGap + GetTextWidth() + m_trailingWidth, top };
    double destW = m_text.GetDestinationRectangle().width;
    double x = m_units.empty() ? m_leftGap : m_units.front()->GetLeft();
    for (auto& u : m_units) {
        if (u->HasCharOffset(offset)) {
            Vireo::CoordPoint p = u->CharOffsetToPosition(m_text.GetIGraphics(), offset);
            return { std::min(x + p.x, destW), top + p.y };
        }
        x += u->GetWidth();
    }
    return { std::min(x, destW), top };
}

uint32_t XTextLine::GetPositionFromWidth(double x) const
{
    if (m_units.empty() || x <= m_units.front()->GetLeft())
        return m_start;
    // On a line ending in a break, a position past the right edge maps to just before the break,
    // unless mask text is on.
    if (x >= m_units.back()->GetRight())
        return (m_endsWithBreak && !m_text.IsMaskTextEnabled()) ? GetEnd() - 1 : GetEnd();
    for (auto& u : m_units)
        if (u->HasScreenPos({ x, 0 }))
            return u->ScreenPosToCharOffset(m_text.GetIGraphics(), { x, 0 });
    // Means that no unit claimed x, so callers must check for it before using the result as an
    // offset.
    return 0xFFFFFFFF;
}

float XTextLine::CalcUnderlineVertOffset(const Vireo::CharacterStyle& style) const
{
    float off = 1;
    // Subscript moves the line down by a quarter of the ascent, in whole numbers: ascent 18 gives
    // 4 + 1 = 5.
    if (style.face & Vireo::BaseCharacterStyle::kSubscript)
        off = static_cast<float>((static_cast<int16_t>(m_ascent) >> 2) + 1);
    if (m_text.GetIGraphics() && m_text.GetIGraphics()->GetDrawingScale() == 1.0)
        off += 1;
    return off;
}

void XTextLine::RenderBackground(const Vireo::CoordPoint& origin)
{
    Vireo::CoordPoint o { origin.x, origin.y + GetAbsoluteTop() };
    for (auto& u : m_units)
        u->RenderDecorationsBefore(m_text.GetIGraphics(), o);
}

void XTextLine::RenderSquiggles(const Vireo::CoordPoint& origin, double scale)
{
    const auto& sp = m_text.SpellingStyles();
    if (m_size == 0 || sp.IsEmpty())
        return;
    for (size_t i = 0; i < sp.RunCount(); ++i) {
        uint32_t s = sp.GetRun(i).start;
        // A run stores only its start, so it ends where the next one begins, or at the end of the
        // text.
        uint32_t e = i + 1 < sp.RunCount() ? sp.GetRun(i + 1).start : m_text.GetLength();
        if (!sp.GetRun(i).style.misspelled || e <= m_start || s >= GetEnd())
            continue;
        // Clips the run to this line: a run from 15 to 25 on a line covering 10 to 20 is drawn
        // from 15 to 20.
        s = std::max(s, m_start);
        e = std::min(e, GetEnd());
        double x0 = CharOffsetToPosition(s).x, x1 = CharOffsetToPosition(e).x;
        float y = CalcUnderlineVertOffset(m_text.GetStyle(s));
        XTextSquiggleLine sq(static_cast<float>(x0), static_cast<float>(x1 - x0), y, m_textHeight, m_text.IsBackgroundOpaque());
        sq.Render(m_text.GetIGraphics(), { origin.x, origin.y + m_ascent }, scale);
    }
}

void XTextLine::Render(const Vireo::CoordPoint& origin)
{
    Vireo::CoordPoint o { origin.x, origin.y + GetAbsoluteTop() };
    // Squiggles are drawn before the units and underlines after them, so text paints over the
    // former and under the latter.
    RenderSquiggles(o, XText::GetEffectiveScaleFactor().second);
    for (auto& u : m_units)
        u->Render(m_text.GetIGraphics(), o);
    for (auto& u : m_underlines)
        u->Render(m_text.GetIGraphics(), { o.x, o.y + m_ascent }, 1.0);
}
