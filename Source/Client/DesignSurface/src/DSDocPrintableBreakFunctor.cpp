/*
 * Decides for one part and page which text lines are drawn. SetPage gives the limits and clears
 * the results, which CheckPageBreak then gathers line by line.
 */
#include "DSDocPrintableBreakFunctor.h"

#include "Trellis/LayoutPart.h"

void DSDocPrintableBreakFunctor::SetPage(int16_t partType, double top, double bottom, double slackTop, double offset)
{
    m_partType = partType;
    m_top = top;
    m_bottom = bottom;
    m_slackTop = slackTop;
    m_offset = offset;
    m_firstTop = m_lastBottom = m_heldBack = 0;
    m_anyLine = false;
}

bool DSDocPrintableBreakFunctor::CheckPageBreak(const Vireo::Coord& top, const Vireo::Coord& bottom) const
{
    // Only summaries and bodies break across pages.
    if (m_partType < Vireo::LayoutPart::kLeadingGrandSummary || m_partType > Vireo::LayoutPart::kTrailingGrandSummary)
        return true;
    if (m_bottom == 0)
        return true;
    const double above = m_bottom - top;
    // A line below the area belongs to a later page.
    if (above <= 0)
        return false;
    // With an area from 0 to 700, a line from 690 to 710 waits for the next page. One that starts
    // at the area's top is drawn even if cut, as no page would hold it whole.
    if (above > 0 && above < kHoldBackLimit && above < m_bottom - m_top - 1 && bottom > m_bottom) {
        if (m_heldBack == 0 || top < m_heldBack)
            m_heldBack = top;
        return false;
    }
    if (bottom <= m_slackTop)
        return false;
    if (!m_anyLine)
        m_firstTop = top;
    m_anyLine = true;
    m_lastBottom = bottom;
    return true;
}
