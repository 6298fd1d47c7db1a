#include "text/XTextModel.h"

#include "Lattice/IGraphics.h"
#include "text/XText.h"
#include "text/XTextChunkBreaker_Legacy.h"

#include <algorithm>
#include <cmath>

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
    const Vireo::CoordPoint o = m_text.GetDrawingOrigin();
    for (LineLocator l = first; l.IsValid() && l <= last; l = GetNextLineLocator(l))
        GetLine(l)->RenderBackground(o);
}

void XTextModel::RenderLines(const LineLocator& first, const LineLocator& last)
{
    const Vireo::CoordPoint o = m_text.GetDrawingOrigin();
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
