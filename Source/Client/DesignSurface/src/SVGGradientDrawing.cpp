/*
 * Turns a parsed gradient into a device gradient and sets it, mapping box fractions to device
 * points unless the gradient is in user space.
 */
#include "SVGGradientDrawing.h"

#include "DesignSurface/SVGGradient.h"
#include "Lattice/IGraphics.h"

#include <algorithm>

igGradient SVGGradient_To_igGradient(const SVGGradient& g)
{
    igGradient out;
    for (const auto& s : g.GetStops())
        out.AddColorStop(s->color, s->offset);
    return out;
}

void SVG_SetGradientForBox(IGraphics& g, const SVGGradient& gradient, const Vireo::CoordRect& box)
{
    igGradient ig = SVGGradient_To_igGradient(gradient);
    if (gradient.GetType() == SVGObject::kRadialGradient) {
        const auto& r = static_cast<const SVGRadialGradient&>(gradient);
        Vireo::CoordPoint c { r.cx, r.cy };
        double radius = r.r;
        // For a box at 10,20 sized 100x50, cx and cy of 0.5 give the centre 60,45, and r of 0.5
        // gives radius 50, from the longer side.
        if (!r.IsUserSpace()) {
            c = { box.left + box.width * r.cx, box.top + box.height * r.cy };
            radius = r.r * std::max(box.width, box.height);
        }
        g.SetRadialGradient(ig, c, { c.x + radius, c.y });
        return;
    }
    // Every type other than radial is cast to linear, so a new gradient type needs its own branch
    // before this.
    const auto& l = static_cast<const SVGLinearGradient&>(gradient);
    Vireo::CoordPoint a { l.x1, l.y1 }, b { l.x2, l.y2 };
    if (!l.IsUserSpace()) {
        a = { box.left + box.width * l.x1, box.top + box.height * l.y1 };
        b = { box.left + box.width * l.x2, box.top + box.height * l.y2 };
    }
    g.SetLinearGradient(ig, a, b);
}
