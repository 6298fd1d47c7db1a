#include "text/XTextUnderline.h"

#include "Lattice/IGraphics.h"

#include <cmath>

Vireo::CoordPoint XTextUnderline::Snap(IGraphics* g, const Vireo::CoordPoint& p, double thickness)
{
    double s = g->GetDrawingScale();
    double d = 0;
    if (s >= 1)
        d = g->SnapPointToPhysicalPixelBoundary_Nearest(Vireo::CoordPoint {}).y;
    if (g->SnapsByItself())
        return g->SnapToPixelSweetSpot(p, thickness);
    long n = static_cast<long>(s * thickness);
    double x = p.x * s, y = p.y * s;
    if (thickness == IGraphics::kForceSingleDeviceUnitLine || (n >= 2 && n % 2 == 0)) {
        x = std::round(x);
        y = std::round(y);
    } else {
        x = std::trunc(x) + 0.5;
        y = s >= 1 ? std::trunc(y) - 0.5 : std::trunc(y) + 0.5;
    }
    return { x / s, y / s + d };
}

void XTextUnderline::Render(IGraphics* g, const Vireo::CoordPoint& origin, double)
{
    g->SetStrokeColor(m_color);
    g->SetLineWidth(m_thickness);
    Vireo::CoordPoint p1 { origin.x + m_x, origin.y + m_y };
    Vireo::CoordPoint p2 { p1.x + m_width, p1.y };
    g->StrokeLine(Snap(g, p1, m_thickness), Snap(g, p2, m_thickness));
}
