#include "text/XTextUnit.h"

#include "Lattice/IGraphics.h"
#include "Plinth/UnicodeCategory.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"

XTextUnit::XTextUnit(IGraphics* g, XText& text, uint32_t start, uint32_t size, bool whiteSpace)
    : XITextUnit(text, start, size), m_whiteSpace(whiteSpace)
{
    char16_t c = text.GetBuffer().At(start);
    if (whiteSpace && size == 1 && !m_ownsText) {
        if (c == 0x0D)
            return;
        if (c == 0x20) {
            float w = text.GetTextStyleInfoCache().GetSpaceWidth(start);
            if (w != -1) {
                m_width = w;
                return;
            }
        }
    }
    int dir = m_style.GetCaseDirection();
    if (dir != -1)
        FoldCase(dir);
    if (m_style.face & Vireo::BaseCharacterStyle::kSmallCaps) {
        if (Vireo::Unicode::GetCategory(c) == Vireo::Unicode::kLowercaseLetter)
            FoldCase(0);
        else
            m_style.face &= ~Vireo::BaseCharacterStyle::kSmallCaps;
    }
    if (m_ownsText) {
        SetupOwnLayout();
        m_width = g ? g->MeasureText(*m_ownLayout, static_cast<uint32_t>(m_ownText.size())) : m_ownLayout->MeasureText(static_cast<uint32_t>(m_ownText.size()));
    } else {
        auto& cache = text.GetTextWidthCache();
        m_cachedLayout = cache.FindTextLayout(start, size);
        if (!m_cachedLayout || m_cachedLayout->GetStyle() < text.MakeUnitStyle(m_style) || text.MakeUnitStyle(m_style) < m_cachedLayout->GetStyle()) {
            auto l = std::make_unique<XGraphicsTextLayout>(text.GetBuffer().DataAt(start), size, text.MakeUnitStyle(m_style), false);
            m_cachedLayout = l.get();
            cache.SaveTextLayout(start, size, std::move(l));
        }
        m_width = cache.MeasureText(g, start, size, *m_cachedLayout);
    }
    if (whiteSpace && size == 1 && c == 0x20 && !m_ownsText)
        text.GetTextStyleInfoCache().SaveSpaceWidth(start, m_width);
}

void XTextUnit::FoldCase(int direction)
{
    if (m_text.IsMaskTextEnabled())
        return;
    std::u16string_view src(m_text.GetBuffer().DataAt(m_start), m_size);
    m_ownsText = true;
    if (direction == 2 && m_start > 0) {
        uint32_t count = 0;
        const auto& buf = m_text.GetBuffer();
        auto isBoundary = [&](char16_t ch) {
            auto cat = Vireo::Unicode::GetCategory(ch);
            return cat == Vireo::Unicode::kSpaceSeparator || cat == Vireo::Unicode::kLineSeparator
                || cat == Vireo::Unicode::kParagraphSeparator || (ch >= 0x09 && ch <= 0x0D);
        };
        if (!isBoundary(buf.At(m_start - 1))) {
            count = m_size;
            for (uint32_t i = 0; i < m_size; ++i)
                if (isBoundary(src[i])) { count = i; break; }
        }
        m_ownText = Vireo::TextBuffer::FoldCase(src.substr(0, count), 1).str() + Vireo::TextBuffer::FoldCase(src.substr(count), 2).str();
    } else {
        m_ownText = Vireo::TextBuffer::FoldCase(src, direction).str();
    }
}

Vireo::CoordPoint XTextUnit::CharOffsetToPosition(IGraphics* g, uint32_t offset)
{
    if (m_size == 1 || !Layout())
        return {};
    XGraphicsTextLayout* l = Layout();
    Vireo::CoordPoint p = g ? g->CharOffsetToScreenPos(*l, offset - m_start) : Vireo::CoordPoint {};
    return { p.x, 0 };
}

uint32_t XTextUnit::ScreenPosToCharOffset(IGraphics* g, const Vireo::CoordPoint& p)
{
    double dx = p.x - m_left;
    if (m_size == 1 || !Layout() || !g)
        return dx > m_width / 2 ? m_start + 1 : m_start;
    return m_start + std::min(m_size, g->ScreenPosToCharOffset(*Layout(), { dx, 0 }));
}

void XTextUnit::Render(IGraphics* g, const Vireo::CoordPoint& origin)
{
    if (!(m_whiteSpace && !m_text.IsMaskTextEnabled()) && Layout()) {
        XGraphicsTextLayout* l = Layout();
        l->SetTextPointer(GetTextPointer());
        const Vireo::CoordPoint at { origin.x + m_left, origin.y + m_baseline + m_vertOffset };
        // A layout made for a longer run while the line was broken holds
        // characters of the next line too.
        if (!m_ownsText && l->GetLength() > m_size)
            g->DrawText(*l, at, m_size);
        else
            g->DrawText(*l, at);
    }
    RenderDecorationsAfter(g, origin);
}

bool XTextUnit::SupportsFace(uint16_t face) const
{
    if (!m_whiteSpace)
        return true;
    return !(face == 0x0001 || face == 0x0040 || face == 0x0080 || face == 0x0400 || face == 0x1000);
}
