#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>

// What a print operation prints on: the paper, its margins, the scale and
// the range of pages. Margins are insets: left, top, right and bottom in
// the rectangle's left, top, width and height.
class IPrintInfo {
public:
    Vireo::CoordSize GetPaperSize() const { return m_paper; }
    void SetPaperSize(Vireo::CoordSize s) { m_paper = s; }
    const Vireo::CoordRect& GetMargins() const { return m_margins; }
    void SetMargins(const Vireo::CoordRect& insets) { m_margins = insets; }
    // The area inside the margins, at the paper's origin.
    Vireo::CoordRect GetPrintableRect() const
    {
        return { m_margins.left, m_margins.top, m_paper.width - m_margins.left - m_margins.width,
            m_paper.height - m_margins.top - m_margins.height };
    }
    double GetScale() const { return m_scale; }
    void SetScale(double s) { m_scale = s > 0 ? s : 1.0; }
    // Pages from 1; a last page of 0 prints to the end.
    uint32_t GetFirstPage() const { return m_first; }
    uint32_t GetLastPage() const { return m_last; }
    void SetPageRange(uint32_t first, uint32_t last) { m_first = first ? first : 1; m_last = last; }
    bool GetFacingPages() const { return m_facing; }
    void SetFacingPages(bool on) { m_facing = on; }
    // Where a page's contents go between left and right; the margins may
    // be narrower (facing pages print both sides to the smaller one). The
    // margins' own until set.
    void SetUnmirroredMargins(double left, double right)
    {
        m_unmirroredLeft = left;
        m_unmirroredRight = right;
        m_hasUnmirrored = true;
    }
    double GetUnmirroredLeftMargin() const { return m_hasUnmirrored ? m_unmirroredLeft : m_margins.left; }
    double GetUnmirroredRightMargin() const { return m_hasUnmirrored ? m_unmirroredRight : m_margins.width; }

private:
    Vireo::CoordSize m_paper { 612, 792 };
    Vireo::CoordRect m_margins { 18, 18, 18, 18 };
    double m_scale = 1.0;
    uint32_t m_first = 1;
    uint32_t m_last = 0;
    bool m_facing = false;
    double m_unmirroredLeft = 0;
    double m_unmirroredRight = 0;
    bool m_hasUnmirrored = false;
};
