/*
 * Draws a box whose outline can carry a triangular arrow towards an anchor point, and tells
 * whether a point lies on that arrow. Rendering takes two passes: pass 0 paints the background and
 * border in the outer style, pass 1 a second border in the inner style, inset by the outer one.
 * The rect, radii, style and border colour all depend on m_pass, so it must be set before a path
 * is emitted. The static hit test computes the arrow from the popover alone and needs no graphics.
 */
#include "DesignSurface/PopoverBoxRenderer.h"

#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

#include <algorithm>
#include <limits>

using Vireo::Coord;
using Vireo::CoordPoint;
using Vireo::CoordRect;
using Vireo::CoordSize;

namespace {

constexpr Coord kMaximum = std::numeric_limits<Coord>::max();

// The range test relies on the four edges having consecutive values from kLeft to kBottom.
bool HasArrowEdge(int32_t edge) { return edge >= IPopoverGeometry::kLeft && edge <= IPopoverGeometry::kBottom; }

// The anchor coordinate along the arrow's edge.
Coord AnchorCoordinate(int32_t edge, const CoordPoint& anchor)
{
    if (edge == IPopoverGeometry::kTop || edge == IPopoverGeometry::kBottom)
        return anchor.x;
    if (edge == IPopoverGeometry::kLeft || edge == IPopoverGeometry::kRight)
        return anchor.y;
    // No arrow edge, so there is no coordinate; callers check HasArrowEdge before they use the
    // result.
    return -1;
}

// True when the arrow would sit in or beyond a corner of the rect.
bool IsArrowInCorner(const CoordRect& rect, int32_t edge, Coord& c)
{
    Coord low, high;
    if (edge == IPopoverGeometry::kTop || edge == IPopoverGeometry::kBottom) {
        low = rect.left;
        high = rect.left + rect.width;
    } else if (edge == IPopoverGeometry::kLeft || edge == IPopoverGeometry::kRight) {
        low = rect.top;
        high = rect.top + rect.height;
    } else {
        return false;
    }
    // On a top edge from 100 to 300, anchors at 90, 100 or 300 give no arrow, while 105 passes and
    // is left for ClampToEdge to move. When this returns true, c has been overwritten and no
    // longer holds the anchor.
    if (c <= low) {
        c = 0;
        return true;
    }
    if (c >= high) {
        c = kMaximum;
        return true;
    }
    return false;
}

// The corners are drawn as circular arcs, so an 8 by 12 pair becomes a radius of 8.
Coord Radius(const CoordSize& pair) { return std::min(pair.width, pair.height); }

// Moves c clear of the rounded corners of the rect's arrow edge.
void ClampToEdge(Coord& c, int32_t edge, const CoordRect& r, Coord half, const CoordSize& tl, const CoordSize& tr,
    const CoordSize& br, const CoordSize& bl)
{
    // Keeps the whole base of the arrow on the straight stretch between two corners. A top edge
    // from 100 to 300 with radii of 10 and a half width of 8 allows 118 to 282, so an anchor at
    // 105 moves to 118.
    Coord lower, upper;
    switch (edge) {
    case IPopoverGeometry::kLeft: lower = r.top + Radius(tl) + half; upper = r.top + r.height - Radius(bl) - half; break;
    case IPopoverGeometry::kTop: lower = r.left + Radius(tl) + half; upper = r.left + r.width - Radius(tr) - half; break;
    case IPopoverGeometry::kRight: lower = r.top + Radius(tr) + half; upper = r.top + r.height - Radius(br) - half; break;
    case IPopoverGeometry::kBottom: lower = r.left + Radius(bl) + half; upper = r.left + r.width - Radius(br) - half; break;
    default: return;
    }
    if (c < lower)
        c = lower;
    else if (c > upper)
        c = upper;
}

Coord TriangleArea(const CoordPoint& a, const CoordPoint& b, const CoordPoint& c)
{
    // Twice the signed area, whose sign depends on the order of the points; the absolute value
    // makes that order irrelevant. The points (0, 0), (4, 0) and (0, 3) give 12, hence an area of
    // 6.
    const Coord s = ((b.y - c.y) * a.x + (c.y - a.y) * b.x) + (a.y - b.y) * c.x;
    const Coord area = s / 2;
    return area < 0 ? -area : area;
}

}

// Keeps pointers to the inner style and the popover, so both must outlive the renderer.
PopoverBoxRenderer::PopoverBoxRenderer(IGraphics& g, const RenderStyle& outer, const RenderStyle& inner,
    const IPopoverGeometry& popover)
    : CSSBoxRenderer(g, outer, false, false, false, false), m_inner(&inner), m_popover(&popover)
{
}

const RenderStyle& PopoverBoxRenderer::Style() const
{
    // In pass 1 the outer style is still needed for insets, which is why other methods call
    // CSSBoxRenderer::Style() by its full name.
    return m_pass == 1 ? *m_inner : CSSBoxRenderer::Style();
}

// Without stroke this is the outer edge of the current pass's border, with stroke its inner edge.
// For a box 200 wide with outer borders of 1 and inner borders of 2, pass 0 gives 200 and 198,
// pass 1 gives 198 and 194.
CoordRect PopoverBoxRenderer::PopoverRect(bool stroke) const
{
    CoordRect r = GetRect();
    auto inset = [&r](const BorderData& b) {
        r.left += b.BorderLeftWidth();
        r.top += b.BorderTopWidth();
        r.width -= b.BorderLeftWidth() + b.BorderRightWidth();
        r.height -= b.BorderTopWidth() + b.BorderBottomWidth();
    };
    if (m_pass == 1)
        inset(CSSBoxRenderer::Style().Borders());
    if (stroke)
        inset(Style().Borders());
    return r;
}

// Shrinks a corner by the same border widths that PopoverRect takes off, so the curves follow the
// inset edge. Once either radius is used up the corner becomes square: 6 by 6 less a border of 6
// gives none.
CoordSize PopoverBoxRenderer::AdjustedRadiiForStroke(CoordSize radii, bool top, bool left, bool stroke) const
{
    auto less = [&](const BorderData& b) {
        radii.width -= left ? b.BorderLeftWidth() : b.BorderRightWidth();
        radii.height -= top ? b.BorderTopWidth() : b.BorderBottomWidth();
    };
    if (m_pass == 1)
        less(CSSBoxRenderer::Style().Borders());
    if (stroke)
        less(Style().Borders());
    if (radii.width > 0 && radii.height > 0)
        return radii;
    return {};
}

void PopoverBoxRenderer::EmitEdgePath(bool stroke)
{
    EmitPopoverPath(PopoverRect(stroke), AdjustedRadiiForStroke(TopLeftRadii(), true, true, stroke),
        AdjustedRadiiForStroke(TopRightRadii(), true, false, stroke),
        AdjustedRadiiForStroke(BottomRightRadii(), false, false, stroke),
        AdjustedRadiiForStroke(BottomLeftRadii(), false, true, stroke));
}

void PopoverBoxRenderer::EmitPopoverPath(const CoordRect& rect, CoordSize topLeft, CoordSize topRight,
    CoordSize bottomRight, CoordSize bottomLeft)
{
    const int32_t edge = m_popover->GetArrowEdge();
    const CoordSize anchorSize = m_popover->GetAnchorSize();
    const Coord half = anchorSize.width / 2, depth = anchorSize.height;
    // Snapped to a physical pixel so that the tip is drawn on a pixel boundary.
    Coord c = AnchorCoordinate(edge, m_g.SnapPointToPhysicalPixelBoundary_Nearest(m_popover->GetAnchorPoint()));
    // Tested against the full box, not the inset rect passed in, so every outline of both passes
    // agrees on whether there is an arrow. Its position is then clamped to the inset rect.
    const bool inCorner = IsArrowInCorner(GetRect(), edge, c);
    const int32_t arrow = inCorner || !HasArrowEdge(edge) ? IPopoverGeometry::kNoArrow : edge;
    if (arrow != IPopoverGeometry::kNoArrow)
        ClampToEdge(c, arrow, rect, half, topLeft, topRight, bottomRight, bottomLeft);
    const Coord x = rect.left, y = rect.top, w = rect.width, h = rect.height;
    // Starts on the left edge and runs up, right, down and back left. Each arrow lists its base
    // points in that direction, so the left one begins at c + half and the right one at c - half;
    // the reverse order would make the outline cross itself.
    m_g.MoveTo({ x, y + h - depth });
    if (arrow == IPopoverGeometry::kLeft) {
        m_g.AddLineTo({ x, c + half });
        m_g.AddLineTo({ x - depth, c });
        m_g.AddLineTo({ x, c - half });
    }
    m_g.AddArcToPoint({ x, y }, { x + Radius(topLeft), y }, float(Radius(topLeft)));
    if (arrow == IPopoverGeometry::kTop) {
        m_g.AddLineTo({ c - half, y });
        m_g.AddLineTo({ c, y - depth });
        m_g.AddLineTo({ c + half, y });
    }
    m_g.AddArcToPoint({ x + w, y }, { x + w, y + Radius(topRight) }, float(Radius(topRight)));
    if (arrow == IPopoverGeometry::kRight) {
        m_g.AddLineTo({ x + w, c - half });
        m_g.AddLineTo({ x + w + depth, c });
        m_g.AddLineTo({ x + w, c + half });
    }
    m_g.AddArcToPoint({ x + w, y + h }, { x + w - Radius(bottomRight), y + h }, float(Radius(bottomRight)));
    if (arrow == IPopoverGeometry::kBottom) {
        m_g.AddLineTo({ c + half, y + h });
        m_g.AddLineTo({ c, y + h + depth });
        m_g.AddLineTo({ c - half, y + h });
    }
    m_g.AddArcToPoint({ x, y + h }, { x, y + h - Radius(bottomLeft) }, float(Radius(bottomLeft)));
    m_g.ClosePath();
}

// The area inside the corners, found by taking the larger radius off each side: 100 by 60 with
// radii of 10 leaves 80 by 40. If either dimension goes negative, both become 0.
CoordRect PopoverBoxRenderer::HomogeneousRect(bool) const
{
    const CoordRect r = PopoverRect(false);
    const CoordSize tl = TopLeftRadii(), tr = TopRightRadii(), br = BottomRightRadii(), bl = BottomLeftRadii();
    const Coord left = std::max(tl.width, bl.width), right = std::max(tr.width, br.width);
    const Coord top = std::max(tl.height, tr.height), bottom = std::max(br.height, bl.height);
    CoordRect h { r.left + left, r.top + top, r.width - left - right, r.height - top - bottom };
    if (h.width < 0 || h.height < 0)
        h.width = h.height = 0;
    return h;
}

// Ignores the rect passed in and uses the bleed rect, so that the shadow has room for the arrow.
CoordRect PopoverBoxRenderer::GetMaxShadowRect(const ShadowData& shadow, const CoordRect*, bool inset) const
{
    const CoordRect bleed = GetFillBleedRect();
    return CSSBoxRenderer::GetMaxShadowRect(shadow, &bleed, inset);
}

void PopoverBoxRenderer::ClipToEdgeQuadrants(int a, int b) { CSSBoxRenderer::ClipToEdgeQuadrants(a, b, PopoverRect(false)); }

CoordRect PopoverBoxRenderer::GetFillBleedRect() const
{
    CoordRect r = PopoverRect(true);
    const Coord depth = m_popover->GetAnchorSize().height;
    // Grows all four sides by the arrow's depth, whichever edge the arrow is on, so the result
    // also covers an arrow outside the box.
    r.Inset(-depth, -depth);
    return r;
}

void PopoverBoxRenderer::RenderBoxBase()
{
    // The last render leaves m_pass at 1, so it has to be reset here before the background is
    // painted.
    m_pass = 0;
    RenderBackground();
    RenderBorder();
    m_pass = 1;
    RenderBorder();
}

void PopoverBoxRenderer::RenderBorder()
{
    const RenderStyle& style = Style();
    const IGraphics::ImagedBox& imaged = style.Borders().ImagedBox();
    // A border image replaces the line border: it is drawn over the bleed rect and clipped to the
    // outline.
    if (imaged.image) {
        m_g.SaveState();
        m_g.BeginPath();
        EmitBorderEdgePath();
        m_g.ClipToPath();
        m_g.DrawImagedBox(imaged, GetFillBleedRect());
        m_g.RestoreState();
        return;
    }
    // The whole outline, arrow included, takes the top border's line.
    BorderValue top = m_pass == 1 ? style.Borders().top : BorderForEdge(0);
    if (m_pass == 1)
        top.width = style.Borders().BorderTopWidth();
    const CoordRect box = GetRect();
    // Nothing is drawn for a fully transparent line or an empty box. Leaving before SaveState
    // keeps saves and restores paired.
    if (top.color.alpha == 0 || box.width <= 0 || box.height <= 0)
        return;
    m_g.SaveState();
    m_g.BeginPath();
    // Both edges of the border go into one path, so the clip is made from the two outlines
    // together before the line is stroked.
    EmitBorderEdgePath();
    EmitPaddingEdgePath(false);
    m_g.ClipToPath(true);
    RenderBorderStroke(top, float(top.width), false);
    m_g.RestoreState();
}

igColor PopoverBoxRenderer::GetBorderColor(const BorderValue& value) const
{
    if (m_pass == 0)
        return CSSBoxRenderer::GetBorderColor(value);
    // An inner colour counts only once SetInnerBorderColor has been called; until then the
    // border's own colour is used. The separate flag lets any colour, even a transparent one, be
    // set.
    return m_innerColorSet ? m_innerBorderColor : value.color;
}

void PopoverBoxRenderer::SetInnerBorderColor(const igColor& color)
{
    m_innerBorderColor = color;
    m_innerColorSet = true;
}

// Lists the points as base, tip, base, in the order EmitPopoverPath draws them. For a top arrow at
// c 150 on a box at y 50, with an anchor size of 16 by 10, they are (142, 50), (150, 40) and (158,
// 50). Without an arrow all three stay at the origin.
std::array<CoordPoint, 3> PopoverBoxRenderer::GetArrowPoints(const IPopoverGeometry& popover, const CoordRect& rect)
{
    std::array<CoordPoint, 3> points {};
    const int32_t edge = popover.GetArrowEdge();
    const CoordSize anchorSize = popover.GetAnchorSize();
    const Coord half = anchorSize.width / 2, depth = anchorSize.height;
    const std::array<CoordSize, 4> radii = popover.GetCornerRadii(rect);
    Coord c = AnchorCoordinate(edge, popover.GetAnchorPoint());
    if (IsArrowInCorner(rect, edge, c) || !HasArrowEdge(edge))
        return points;
    ClampToEdge(c, edge, rect, half, radii[0], radii[1], radii[2], radii[3]);
    const Coord x = rect.left, y = rect.top, w = rect.width, h = rect.height;
    switch (edge) {
    case IPopoverGeometry::kLeft: points = { CoordPoint { x, c + half }, { x - depth, c }, { x, c - half } }; break;
    case IPopoverGeometry::kTop: points = { CoordPoint { c - half, y }, { c, y - depth }, { c + half, y } }; break;
    case IPopoverGeometry::kRight: points = { CoordPoint { x + w, c - half }, { x + w + depth, c }, { x + w, c + half } }; break;
    // Only kBottom can arrive here, because HasArrowEdge has ruled out other values.
    default: points = { CoordPoint { c + half, y + h }, { c, y + h + depth }, { c - half, y + h } }; break;
    }
    return points;
}

// The point is on the triangle when the three triangles it makes with the
// edges add up to the whole: exact, so a point on an edge or the tip counts.
bool PopoverBoxRenderer::PointInArrow(const IPopoverGeometry& popover, const CoordPoint& point)
{
    const auto [p0, p1, p2] = GetArrowPoints(popover, popover.GetArrowHostBounds());
    // Three equal points mean that there is no arrow. Without this check all the areas below would
    // be 0 and every point would count as a hit.
    if (p0 == p1 && p1 == p2)
        return false;
    const double a = TriangleArea(p0, p1, p2);
    const double a1 = TriangleArea(point, p1, p2), a2 = TriangleArea(p0, point, p2), a3 = TriangleArea(p0, p1, point);
    // For the triangle (0, 0), (4, 0), (0, 3) of area 6, the point (1, 1) gives 1.5 + 2.5 + 2 = 6
    // and is a hit, while (4, 3) gives 6 + 6 + 6 = 18 and is not.
    return a == (a2 + a1) + a3;
}
