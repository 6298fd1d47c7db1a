#include "text/XTextModel.h"

#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"
#include "text/XTextChunkBreaker.h"

#include <algorithm>
#include <cmath>

XTextLine::XTextLine(XText& text, const Vireo::ParagraphStyle& style, uint32_t start, uint32_t size)
    : m_text(text), m_start(start), m_size(size), m_style(style), m_startOfParagraph(text.IsStartOfParagraph(start)),
      m_endOfParagraph(text.IsEndOfParagraph(start, size)), m_endsWithBreak(text.EndsWithCR(start, size))
{
    m_destWidth = static_cast<float>(text.GetDestinationRectangle().width);
    if (style.HasMargins()) {
        float w = m_destWidth;
        text.GetLineMetrics(style, m_startOfParagraph, w, m_leftGap, m_rightGap);
    }
}

XTextLine::~XTextLine()
{
    m_units.clear();
    m_layouts.clear();
}

void XTextLine::AddTextUnit(std::unique_ptr<XITextUnit> u)
{
    u->SetLeft(m_textWidth);
    m_textWidth += u->GetWidth();
    ++m_widthUnits;
    m_units.push_back(std::move(u));
}

void XTextLine::AddZeroWidthTextUnit(std::unique_ptr<XITextUnit> u)
{
    u->SetLeft(m_textWidth);
    m_trailingWidth = u->GetWidth();
    m_units.push_back(std::move(u));
}

void XTextLine::AddTextUnitGroup(XTextUnitGroup& g)
{
    for (auto& u : g.Units())
        AddTextUnit(std::move(u));
    g.Units().clear();
}

void XTextLine::AddTextLayout(std::unique_ptr<XGraphicsTextLayout> l) { m_layouts.push_back(std::move(l)); }

float XTextLine::GetTextWidth() const
{
    float w = m_textWidth;
    for (size_t i = m_units.size(); i-- > 0;) {
        auto* u = dynamic_cast<XTextUnit*>(m_units[i].get());
        if (u && u->IsWhiteSpace() && i + 1 == m_units.size() && !(m_text.GetExpandOption() & 1))
            continue;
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

double XTextLine::GetAbsoluteTop() const { return m_paragraph->GetTop() + m_offsetInParagraph; }

void XTextLine::AlignBaselines()
{
    if (m_units.empty()) {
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
    if (m_startOfParagraph && m_start != 0)
        before = static_cast<float>(XText::ConvertToPixels(m_style.spaceBefore, m_style.spaceBeforeUnits, m_textHeight, 72));
    if (m_endOfParagraph && GetEnd() < m_text.GetLength())
        after = static_cast<float>(XText::ConvertToPixels(m_style.spaceAfter, m_style.spaceAfterUnits, m_textHeight, 72));
    m_lineAdvance = before + after + static_cast<float>(XText::GetLineHeightInPixels(m_textHeight, m_style));
    m_ascent += before;
    m_descent += after;
    for (auto& u : m_units)
        u->SetBaseline(m_ascent);
}

void XTextLine::Justify()
{
    float remaining = static_cast<float>(m_text.GetDestinationRectangle().width) - GetTextWidth() - m_leftGap - m_rightGap;
    switch (m_style.justification) {
    case Vireo::ParagraphStyle::kCenter: m_leftGap += remaining / 2; break;
    case Vireo::ParagraphStyle::kRight: m_leftGap += remaining; break;
    case Vireo::ParagraphStyle::kFull: {
        if (m_endOfParagraph)
            break;
        int n = 0;
        for (auto& u : m_units)
            if (u->CanResize()) ++n;
        if (n == 0)
            break;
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
    if (x >= m_units.back()->GetRight())
        return (m_endsWithBreak && !m_text.IsMaskTextEnabled()) ? GetEnd() - 1 : GetEnd();
    for (auto& u : m_units)
        if (u->HasScreenPos({ x, 0 }))
            return u->ScreenPosToCharOffset(m_text.GetIGraphics(), { x, 0 });
    return 0xFFFFFFFF;
}

float XTextLine::CalcUnderlineVertOffset(const Vireo::CharacterStyle& style) const
{
    float off = 1;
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
        uint32_t e = i + 1 < sp.RunCount() ? sp.GetRun(i + 1).start : m_text.GetLength();
        if (!sp.GetRun(i).style.misspelled || e <= m_start || s >= GetEnd())
            continue;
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
    RenderSquiggles(o, XText::GetEffectiveScaleFactor().second);
    for (auto& u : m_units)
        u->Render(m_text.GetIGraphics(), o);
    for (auto& u : m_underlines)
        u->Render(m_text.GetIGraphics(), { o.x, o.y + m_ascent }, 1.0);
}

XTextParagraph::XTextParagraph(XText& text, uint32_t start, uint32_t size, const Vireo::ParagraphStyle& style, float top)
    : m_text(text), m_start(start), m_size(size), m_top(top), m_style(style)
{
}

void XTextParagraph::AddLine(std::unique_ptr<XTextLine> line)
{
    line->m_paragraph = this;
    line->m_offsetInParagraph = m_advance;
    m_textBottom = m_advance + line->GetTextHeight();
    m_advance += line->GetLineAdvance();
    m_lines.push_back(std::move(line));
}

void XTextParagraph::Reposition(int32_t shift, float dy)
{
    m_start += shift;
    m_top += dy;
    for (auto& l : m_lines)
        l->Reposition(shift);
}

XTextModel::~XTextModel()
{
    m_paragraphs.clear();
    m_patches.clear();
}

void XTextModel::Reset()
{
    m_firstInvalid = 0;
    m_firstVisible = m_lastVisible = LineLocator();
    m_invalidated = true;
    m_paragraphs.clear();
}

void XTextModel::Invalidate(uint32_t offset)
{
    if ((m_text.GetExpandOption() & 0x5) || m_text.GetVerticalJustification() != 0)
        m_firstInvalid = 0;
    else if (m_firstInvalid != 0)
        m_firstInvalid = m_firstInvalid == 0xFFFFFFFF ? offset : std::min(m_firstInvalid, offset);
    m_invalidated = true;
}

void XTextModel::AddPatch(uint32_t offset, uint32_t length, int32_t shift)
{
    Invalidate(offset);
    m_patches.push_back({ offset, length, shift });
    m_invalidated = true;
}

int32_t XTextModel::GetCumulativeBufferShift() const
{
    int32_t s = 0;
    for (auto& p : m_patches) s += p.shift;
    return s;
}

bool XTextModel::IsOptimizationViable() const
{
    if ((m_text.GetExpandOption() & 0x5) || m_text.GetVerticalJustification() != 0)
        return false;
    if (m_patches.empty() || m_paragraphs.empty() || m_patches.size() >= 3)
        return false;
    if (m_patches.size() == 2)
        return m_patches[0].start == m_patches[1].start && m_patches[0].shift < 0 && m_patches[1].shift >= 1;
    return true;
}

size_t XTextModel::GetFirstPatchedParagraph() const
{
    uint32_t s = m_patches.front().start;
    for (size_t i = 0; i < m_paragraphs.size(); ++i)
        if (m_paragraphs[i]->GetStart() <= s && s < m_paragraphs[i]->GetStart() + m_paragraphs[i]->GetSize())
            return i;
    return 0;
}

size_t XTextModel::GetLastPatchedParagraph(size_t first) const
{
    uint32_t e = m_patches.front().start + m_patches.front().length;
    for (size_t i = first; i < m_paragraphs.size(); ++i)
        if (m_paragraphs[i]->GetStart() <= e && e < m_paragraphs[i]->GetStart() + m_paragraphs[i]->GetSize())
            return i;
    return m_paragraphs.size() - 1;
}

void XTextModel::Prune()
{
    if (m_invalidated && !m_paragraphs.empty() && m_firstInvalid != 0xFFFFFFFF)
        PruneFromPosition(m_firstInvalid);
}

void XTextModel::PruneFromPosition(uint32_t offset)
{
    for (size_t i = 0; i < m_paragraphs.size(); ++i) {
        auto& p = m_paragraphs[i];
        if (p->GetStart() <= offset && offset <= p->GetStart() + p->GetSize()) {
            m_paragraphs.erase(m_paragraphs.begin() + i, m_paragraphs.end());
            return;
        }
    }
}

void XTextModel::RipParagraphRange(size_t first, size_t last)
{
    m_paragraphs.erase(m_paragraphs.begin() + first, m_paragraphs.begin() + last + 1);
}

void XTextModel::Rebuild()
{
    XTextChunkBreaker_Legacy breaker(*this);
    m_text.GetTextWidthCache().Clear();
    m_text.GetTextStyleInfoCache().Reset();
    breaker.RebuildModel();
    m_patches.clear();
    m_firstInvalid = 0xFFFFFFFF;
    m_invalidated = false;
}

void XTextModel::ComputeVisibleLines() { ComputeVisibleLines(std::lround(m_vpTop), std::lround(m_vpTop + m_vpHeight)); }

void XTextModel::ComputeVisibleLines(double top, double bottom)
{
    m_firstVisible = m_lastVisible = LineLocator();
    for (size_t p = 0; p < m_paragraphs.size(); ++p)
        for (size_t l = 0; l < m_paragraphs[p]->LineCount(); ++l) {
            XTextLine* line = m_paragraphs[p]->GetLine(l);
            double t = line->GetAbsoluteTop();
            if (t <= bottom && t + line->GetHeight() >= top) {
                if (!m_firstVisible.IsValid())
                    m_firstVisible = LineLocator(int32_t(p), int32_t(l));
                m_lastVisible = LineLocator(int32_t(p), int32_t(l));
            }
        }
}

LineLocator XTextModel::GetFirstLineLocator() const
{
    return !m_paragraphs.empty() && m_paragraphs[0]->LineCount() ? LineLocator(0, 0) : LineLocator();
}

LineLocator XTextModel::GetLastLineLocator() const
{
    if (m_paragraphs.empty() || !m_paragraphs.back()->LineCount())
        return {};
    return LineLocator(int32_t(m_paragraphs.size() - 1), int32_t(m_paragraphs.back()->LineCount() - 1));
}

LineLocator XTextModel::GetNextLineLocator(const LineLocator& l) const
{
    if (!l.IsValid())
        return l;
    if (size_t(l.line + 1) < m_paragraphs[l.paragraph]->LineCount())
        return { l.paragraph, l.line + 1 };
    if (size_t(l.paragraph + 1) < m_paragraphs.size())
        return { l.paragraph + 1, 0 };
    return {};
}

LineLocator XTextModel::GetPrevLineLocator(const LineLocator& l) const
{
    if (!l.IsValid())
        return l;
    if (l.line > 0)
        return { l.paragraph, l.line - 1 };
    if (l.paragraph > 0)
        return { l.paragraph - 1, int32_t(m_paragraphs[l.paragraph - 1]->LineCount()) - 1 };
    return {};
}

LineLocator XTextModel::GetLineLocatorFromPosition(uint32_t offset, bool preferLineEnd) const
{
    if (m_paragraphs.empty())
        return {};
    if (offset == 0)
        return GetFirstLineLocator();
    if (offset >= m_text.GetLength())
        return GetLastLineLocator();
    for (size_t p = 0; p < m_paragraphs.size(); ++p) {
        auto& para = m_paragraphs[p];
        if (!(para->GetStart() <= offset && offset <= para->GetStart() + para->GetSize()))
            continue;
        for (size_t l = 0; l < para->LineCount(); ++l) {
            XTextLine* line = para->GetLine(l);
            if (line->GetTextUnitCount()) {
                uint32_t first = line->GetTextUnit(0)->GetPosition();
                XITextUnit* last = line->GetTextUnit(line->GetTextUnitCount() - 1);
                uint32_t end = last->GetPosition() + last->GetSize();
                if ((!preferLineEnd && offset == first) || (first < offset && offset < end) || (preferLineEnd && offset == end))
                    return LineLocator(int32_t(p), int32_t(l));
            } else if (offset == line->GetPosition() && line->GetSize() == 0) {
                return LineLocator(int32_t(p), int32_t(l));
            }
        }
    }
    return {};
}

LineLocator XTextModel::GetLineLocatorFromPoint(const Vireo::CoordPoint& pt) const
{
    for (size_t p = 0; p < m_paragraphs.size(); ++p) {
        auto& para = m_paragraphs[p];
        double top = para->GetTop();
        if (!(top <= pt.y && pt.y <= top + para->GetParagraphAdvance()))
            continue;
        for (size_t l = 0; l < para->LineCount(); ++l) {
            XTextLine* line = para->GetLine(l);
            double t = line->GetAbsoluteTop();
            if (t <= pt.y && pt.y <= t + line->GetHeight())
                return LineLocator(int32_t(p), int32_t(l));
        }
        return {};
    }
    return {};
}

bool XTextModel::IsMultiLine() const
{
    return m_paragraphs.size() > 1 || (m_paragraphs.size() == 1 && m_paragraphs[0]->LineCount() > 1);
}

bool XTextModel::IsWordWrap() const
{
    for (auto& p : m_paragraphs)
        if (p->LineCount() >= 2) return true;
    return false;
}

uint32_t XTextModel::GetCurrentPosition() const
{
    return m_paragraphs.empty() ? 0 : m_paragraphs.back()->GetStart() + m_paragraphs.back()->GetSize();
}

double XTextModel::GetTextHeight() const
{
    return m_paragraphs.empty() ? 0 : m_paragraphs.back()->GetTopWithoutVerticalJustification() + m_paragraphs.back()->GetTextBottom();
}

double XTextModel::GetTextAdvance() const
{
    return m_paragraphs.empty() ? 0 : m_paragraphs.back()->GetTopWithoutVerticalJustification() + m_paragraphs.back()->GetParagraphAdvance();
}

double XTextModel::GetMaxHeight(bool withDelta) const
{
    if (m_paragraphs.empty())
        return 0;
    auto& p = m_paragraphs.back();
    return p->GetTopWithoutVerticalJustification() + (withDelta ? p->GetVerticalDelta() : 0) + p->GetMaxHeight();
}

void XTextModel::GetScrollCoordinates(int32_t& max, int32_t& current) const
{
    if (m_paragraphs.empty())
        return;
    max = std::max(0, int32_t(GetMaxHeight(true)) - int32_t(m_vpHeight));
    current = int32_t(m_vpTop);
}

XGraphicsTextStyle XTextModel::GetStyle(uint32_t offset) const
{
    return m_text.MakeGraphicsStyle(m_text.GetTextStyleInfoCache().GetStyleInfo(offset).GetCharacterStyle(),
        m_text.IsVerticalWriting() && !m_text.IsMaskTextEnabled());
}

void XTextModel::RenderBackground(const LineLocator& first, const LineLocator& last)
{
    Vireo::CoordPoint o { m_text.GetDestinationRectangle().left, m_text.GetDestinationRectangle().top };
    for (LineLocator l = first; l.IsValid() && l <= last; l = GetNextLineLocator(l))
        GetLine(l)->RenderBackground(o);
}

void XTextModel::RenderLines(const LineLocator& first, const LineLocator& last)
{
    Vireo::CoordPoint o { m_text.GetDestinationRectangle().left, m_text.GetDestinationRectangle().top };
    for (LineLocator l = first; l.IsValid() && l <= last; l = GetNextLineLocator(l))
        GetLine(l)->Render(o);
}

void XTextModel::RenderSelection()
{
    Vireo::CoordRect r[3];
    bool drawn = m_text.GetAbsoluteSelectionRects(r[0], r[1], r[2]);
    if (drawn) {
        IGraphics* g = m_text.GetIGraphics();
        g->SetFillColor(m_text.GetSelectionBackgroundColour());
        for (auto& rr : r) {
            rr.Inset(-0.0, -1.0);
            if (!rr.IsEmpty())
                g->FillRect(rr);
        }
    }
    m_text.SetLastDrawnAbsoluteSelection(drawn, r[0], r[1], r[2]);
}

void XTextModel::Render()
{
    if (m_paragraphs.empty() || !m_firstVisible.IsValid() || !m_lastVisible.IsValid())
        return;
    RenderBackground(m_firstVisible, m_lastVisible);
    if (m_text.IsInteractive())
        RenderSelection();
    RenderLines(m_firstVisible, m_lastVisible);
}

void XTextModel::RenderPage(const LineLocator& first, const LineLocator& last)
{
    RenderBackground(first, last);
    RenderLines(first, last);
}
