#pragma once

#include "text/IPageBreakFunctor.h"

#include <cstdint>

// Which lines of a part's text are printed on the page being drawn: a line
// the page end cuts waits for the next page, and a line that the previous
// page printed already (above the top plus the slack kept back) is left out.
class DSDocPrintableBreakFunctor : public IPageBreakFunctor {
public:
    // Lines are held back when they start this close above the area's bottom.
    static constexpr double kHoldBackLimit = 125;

    void SetPage(int16_t partType, double top, double bottom, double slackTop, double offset);
    bool CheckPageBreak(const Vireo::Coord& top, const Vireo::Coord& bottom) const override;
    bool IsPrinting() const override { return true; }
    // The first printed line's top and the last one's bottom; the top of the
    // first line held back (0 when none).
    double GetFirstLineTop() const { return m_firstTop; }
    double GetLastLineBottom() const { return m_lastBottom; }
    double GetHeldBack() const { return m_heldBack; }

private:
    int16_t m_partType = 0;
    double m_top = 0, m_bottom = 0, m_slackTop = 0, m_offset = 0;
    mutable double m_firstTop = 0, m_lastBottom = 0, m_heldBack = 0;
    mutable bool m_anyLine = false;
};
