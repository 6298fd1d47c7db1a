/*
 * Works out where a popover goes beside its anchor and where its arrow points, as plain geometry
 * with no state kept. AnchorInArea turns a button into an anchor and edge that Place can take;
 * Place tries the edges in turn through FrameForEdge, then derives the box and the arrow from the
 * chosen frame. Edge 0 puts the popover right of the anchor, 1 below, 2 left and 3 above.
 */
#include "DesignSurface/PopoverPlacement.h"

#include <algorithm>
#include <cmath>

Vireo::CoordRect PopoverPlacement::AnchorInArea(const Vireo::CoordRect& button, const Vireo::CoordRect& area,
    int32_t& edge)
{
    const Vireo::CoordRect inside = button.Intersect(area);
    if (!inside.IsEmpty() || button.width <= 0 || button.height <= 0)
        return inside;
    Vireo::CoordRect one { 0, 0, 1, 1 };
    if (button.top < area.top) {
        one.top = area.top;
        edge = 1;
    } else if (button.top > area.Bottom() - 1) {
        // A button wholly outside is stood for by one unit at the area's border: with an area from
        // 0 to 600 and a button at top 700, top becomes 599 and edge 3, so the popover opens
        // upwards.
        one.top = area.Bottom() - 1;
        edge = 3;
    } else {
        one.top = std::min(area.Bottom() - 1, button.top + button.height / 2);
    }
    // Runs after the vertical test, so a button off a corner ends with edge 0 or 2.
    if (button.left < area.left) {
        one.left = area.left;
        edge = 0;
    } else if (button.left > area.Right() - 1) {
        one.left = area.Right() - 1;
        edge = 2;
    } else {
        one.left = std::min(area.Right() - 1, button.left + button.width / 2);
    }
    return one;
}

bool PopoverPlacement::FrameForEdge(int32_t edge, const Vireo::CoordRect& a, const Vireo::CoordRect& p,
    const Vireo::CoordSize& s, const Vireo::CoordSize& t, Vireo::CoordRect& frame)
{
    if (p.width <= 0 || p.height <= 0)
        return false;
    double x = 0, y = 0;
    bool fits = false;
    switch (edge) {
    case 0: x = p.Right(); fits = x + t.width <= a.Right(); break;
    case 2: x = p.left - t.width; fits = x >= a.left; break;
    case 1: y = p.Bottom(); fits = y + s.height <= a.Bottom(); break;
    case 3: y = p.top - s.height; fits = y >= a.top; break;
    default: return false;
    }
    if (edge == 0 || edge == 2) {
        // Centred on the anchor, then pushed inside: in an area 0 to 600, an anchor 580 to 600 and
        // a height of 200 give 490, which would end at 690, so y becomes 400.
        y = std::max(a.top, p.top + p.height / 2 - t.height / 2);
        if (y + t.height > a.Bottom())
            y = a.Bottom() - t.height;
        frame = { x, y, t.width, t.height };
    } else {
        x = std::max(a.left, p.left + p.width / 2 - s.width / 2);
        if (x + s.width > a.Right())
            x = a.Right() - s.width;
        frame = { x, y, s.width, s.height };
    }
    return fits;
}

Vireo::CoordPoint PopoverPlacement::ArrowPoint(const Vireo::CoordRect& f, const Vireo::CoordRect& p, int32_t edge,
    bool noAnchor)
{
    if (noAnchor)
        return { -kArrowLength, -kArrowLength };
    if (p.IsEmpty())
        return { 0, 0 };
    if (edge == 0 || edge == 2) {
        // Middle of the stretch that anchor and frame share, from the frame's top: anchor 580 to
        // 600 and frame 400 to 600 give 190.
        const double y = (std::max(p.top, f.top) + std::min(p.Bottom(), f.Bottom())) / 2 - f.top;
        return { edge == 0 ? -kArrowLength : f.width, y };
    }
    if (edge == 1 || edge == 3) {
        const double x = (std::max(p.left, f.left) + std::min(p.Right(), f.Right())) / 2 - f.left;
        return { x, edge == 1 ? -kArrowLength : f.height };
    }
    return { -kArrowLength, -kArrowLength };
}

PopoverPlacement::Result PopoverPlacement::Place(const Vireo::CoordRect& a, const Vireo::CoordRect& p,
    int32_t preferredEdge, const Vireo::CoordSize& size)
{
    Result r;
    r.edge = preferredEdge;
    const double w = std::min(size.width, a.width), h = std::min(size.height, a.height);
    // Only the side across the arrow's direction is cut to the area; the other keeps its full
    // length plus the arrow, so an edge without room fails in FrameForEdge.
    const Vireo::CoordSize s { w, size.height + kArrowLength };
    const Vireo::CoordSize t { size.width + kArrowLength, h };
    bool placed = false;
    if (!p.IsEmpty()) {
        const int32_t e = preferredEdge;
        // The opposite edge comes second, then the two across: 1 gives 1, 3, 0, 2 and 0 gives 0,
        // 2, 3, 1.
        const int32_t across1 = (e == 0 || e == 2) ? 3 : 0, across2 = (e == 0 || e == 2) ? 1 : 2;
        for (int32_t tryEdge : { e, (e + 2) % 4, across1, across2 }) {
            r.edge = tryEdge;
            if (FrameForEdge(tryEdge, a, p, s, t, r.frame)) {
                placed = true;
                break;
            }
        }
        // Overwrites the last failed attempt, whose frame FrameForEdge filled in all the same.
        if (!placed)
            r.frame = { a.left, a.top, w, h };
    } else {
        double x = std::max(a.left, 0.0), y = std::max(a.top, 0.0);
        if (x + w > a.Right())
            x = a.Right() - w;
        if (y + h > a.Bottom())
            y = a.Bottom() - h;
        r.frame = { x, y, w, h };
    }
    r.noAnchor = !placed;
    // Rounded before ArrowPoint runs, so the arrow is measured from the final frame.
    r.frame.left = std::round(r.frame.left);
    r.frame.top = std::round(r.frame.top);
    r.box = { 0, 0, r.frame.width, r.frame.height };
    if (!r.noAnchor) {
        switch (r.edge) {
        case 0: r.box.left += kArrowLength; r.box.width -= kArrowLength; break;
        case 1: r.box.top += kArrowLength; r.box.height -= kArrowLength; break;
        case 2: r.box.width -= kArrowLength; break;
        case 3: r.box.height -= kArrowLength; break;
        default: break;
        }
    }
    r.arrow = ArrowPoint(r.frame, p, r.edge, r.noAnchor);
    return r;
}
