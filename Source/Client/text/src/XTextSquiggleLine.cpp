#include "XTextSquiggleLine.h"

#include "Lattice/IGraphics.h"

#include <algorithm>
#include <cmath>

void XTextSquiggleLine::Render(IGraphics* g, const Vireo::CoordPoint& origin, double)
{
    double y = origin.y - 1;
    double t = std::min<double>(static_cast<int16_t>(m_height), 2);
    g->SaveState();
    g->SetLineWidth(t);
    Vireo::CoordPoint p1 { origin.x + m_x, y + m_y + t / 2 };
    Vireo::CoordPoint p2 { p1.x + m_width, p1.y };
    p1 = g->SnapToPixelSweetSpot(p1, t);
    p2 = g->SnapToPixelSweetSpot(p2, t);
    if (m_backed) {
        g->SetStrokeColor(igColor::kWhite);
        g->StrokeLine(p1, p2);
    }
    g->SetLineWidth(t);
    g->SetStrokeColor({ 1, 0, 0, 1 });
    g->SetLineDash(0, { 2, 2 });
    g->StrokeLine(p1, p2);
    g->RestoreState();
}
