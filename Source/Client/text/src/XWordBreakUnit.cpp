#include "XWordBreakUnit.h"

#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XText.h"

XWordBreakUnit::XWordBreakUnit(IGraphics* g, XText& text, uint32_t start, uint32_t size) : XITextUnit(text, start, size)
{
    float w = text.GetTextStyleInfoCache().GetSpaceWidth(start);
    if (w != -1 && size == 1 && text.GetBuffer().At(start) == 0x20) {
        m_width = w;
        return;
    }
    XGraphicsTextLayout l(text.GetBuffer().DataAt(start), size, text.MakeUnitStyle(m_style), false);
    m_width = g ? g->MeasureText(l, size) : l.MeasureText(size);
    if (size == 1 && text.GetBuffer().At(start) == 0x20)
        text.GetTextStyleInfoCache().SaveSpaceWidth(start, m_width);
}

uint32_t XWordBreakUnit::ScreenPosToCharOffset(IGraphics*, const Vireo::CoordPoint& p)
{
    return p.x - m_left > m_width / 2 ? m_start + 1 : m_start;
}
