/*
 * Paints column guides clipped to the dirty area: a translucent band, dashed lines at the column
 * edges and a grey fill past the last column.
 */
#include "layoutmode/PrintColumnView.h"

#include "Lattice/IGraphics.h"

#include <algorithm>

namespace {

const igColor kBandColor { 0.6f, 0.6f, 0.6f, 0.25f };
const igColor kColumnLineColor { 0.4f, 0.4f, 0.4f, 1.0f };
const igColor kBeyondColor { 0.5f, 0.5f, 0.5f, 0.5f };

}

void PrintColumnView::Init(Vireo::Coord columnWidth, int16_t columnCount, Vireo::Coord limit)
{
    m_width = columnWidth;
    m_count = columnCount;
    m_limit = limit;
}

void PrintColumnView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    const Vireo::CoordRect r = GetBounds().Intersect(dirty);
    if (r.IsEmpty() || m_width <= 0)
        return;
    // With width 100, count 3 and limit 450, the band covers 100 to 300 and the grey fill 300 to
    // 450; a limit of 250 cuts the band there and leaves no fill.
    const Vireo::Coord end = std::min(m_count * m_width, m_limit);
    const Vireo::Coord left = std::max(r.left, m_width), right = std::min(r.Right(), end);
    if (right > left) {
        graphics.SetFillColor(kBandColor);
        graphics.FillRect({ left, r.top, right - left, r.height });
    }
    graphics.SetStrokeColor(kColumnLineColor);
    graphics.SetLineWidth(1);
    graphics.SetLineDash(0, { 5, 2 });
    for (int i = 1; i <= m_count && i * m_width <= m_limit; ++i)
        graphics.StrokeLine({ i * m_width, r.top }, { i * m_width, r.Bottom() });
    // Clears the dash pattern, which would otherwise carry over to later strokes.
    graphics.SetLineDash(0, {});
    const Vireo::Coord beyondRight = std::min(r.Right(), m_limit);
    if (m_limit > end && beyondRight > end) {
        graphics.SetFillColor(kBeyondColor);
        graphics.FillRect({ end, r.top, beyondRight - end, r.height });
    }
}
