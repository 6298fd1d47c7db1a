/*
 * Fills a rectangle in one colour, snapped to physical pixels so that neighbouring boxes meet
 * without a gap.
 */
#include "XTextHighlight.h"

#include "Lattice/IGraphics.h"

void XTextHighlight::Render(IGraphics* g, const Vireo::CoordPoint& origin, const Vireo::CoordPoint&, bool)
{
    Vireo::CoordRect r { origin.x + m_x, origin.y, m_width, m_height };
    g->SetFillColor(m_color);
    g->FillRect(g->SnapRectToPhysicalPixels_ToEnsureAbuttment(r, true, true));
}
