/*
 * Lays out one tab character as a unit of a given width and, if its stop has a visible fill,
 * prepares a string of that fill which Render draws across the gap before the decorations.
 */
#include "text/XTabUnit.h"

#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"

XTabUnit::XTabUnit(IGraphics* g, XText& text, uint32_t offset, float width, char16_t fill)
    : XITextUnit(text, offset, 1), m_fill(fill)
{
    if (text.IsMaskTextEnabled()) {
        m_fill = text.GetMaskCharacter();
        SetupOwnLayout();
        m_width = g ? g->MeasureText(*m_ownLayout, 1) : 0;
        return;
    }
    m_width = width;
    if (fill == 0 || fill == 0x20)
        return;
    m_ownsText = true;
    int dir = m_style.GetCaseDirection();
    // Adds one fill at a time until the string reaches the width, then drops the last, so the
    // leader stays short of it: width 50 with 4-wide dots stops at 13 (52) and keeps 12. The size
    // cap ends the loop for a fill without any advance.
    for (;;) {
        std::u16string one(1, fill);
        if (dir != -1)
            one = Vireo::TextBuffer::FoldCase(one, dir).str();
        m_ownText += one;
        XGraphicsTextLayout l(m_ownText.data(), static_cast<uint32_t>(m_ownText.size()), text.MakeUnitStyle(m_style), false);
        float w = g ? g->MeasureText(l, static_cast<uint32_t>(m_ownText.size())) : l.MeasureText(static_cast<uint32_t>(m_ownText.size()));
        if (w >= width || m_ownText.size() > 4096)
            break;
    }
    m_ownText.pop_back();
    SetupOwnLayout();
}

uint32_t XTabUnit::ScreenPosToCharOffset(IGraphics*, const Vireo::CoordPoint& p)
{
    // Up to and including the middle, a hit counts as before the tab; beyond it, as after.
    return p.x - m_left > m_width / 2 ? m_start + 1 : m_start;
}

void XTabUnit::Render(IGraphics* g, const Vireo::CoordPoint& origin)
{
    if (m_ownsText && !m_ownText.empty() && m_ownLayout)
        g->DrawText(*m_ownLayout, { origin.x + m_left, origin.y + m_baseline + m_vertOffset });
    RenderDecorationsAfter(g, origin);
}

bool XTabUnit::SupportsFace(uint16_t face) const
{
    bool hasFill = m_fill != 0 && m_fill != 0x20;
    if (hasFill)
        return face != 0x0040;
    return face == 0x1000;
}
