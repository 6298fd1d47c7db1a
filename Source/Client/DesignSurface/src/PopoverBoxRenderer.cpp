#include "DesignSurface/PopoverBoxRenderer.h"

#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

#include <algorithm>

using Vireo::Coord;
using Vireo::CoordPoint;
using Vireo::CoordRect;
using Vireo::CoordSize;

namespace {

CoordSize Shrunk(CoordSize r, Coord by)
{
    r.width -= by;
    r.height -= by;
    return r.width > 0 && r.height > 0 ? r : CoordSize {};
}

}

PopoverBoxRenderer::PopoverBoxRenderer(IGraphics& g, const RenderStyle& outer, const RenderStyle& inner,
    const IPopoverGeometry& popover)
    : CSSBoxRenderer(g, outer, false, false, false, false), m_outer(outer), m_inner(inner), m_popover(popover)
{
}

const RenderStyle& PopoverBoxRenderer::Style() const
{
    return m_activeStyle == 1 ? m_inner : CSSBoxRenderer::Style();
}

Coord PopoverBoxRenderer::OuterBorderWidth() const
{
    return m_outer.Borders().BorderTopWidth();
}

CoordRect PopoverBoxRenderer::BodyRect(Coord inset) const
{
    CoordRect r = GetRect();
    const Coord length = std::max<Coord>(0, m_popover.GetArrowSize().height);
    switch (m_popover.GetArrowEdge()) {
    case IPopoverGeometry::kTop: r.top += length; r.height -= length; break;
    case IPopoverGeometry::kBottom: r.height -= length; break;
    case IPopoverGeometry::kLeft: r.left += length; r.width -= length; break;
    case IPopoverGeometry::kRight: r.width -= length; break;
    default: break;
    }
    r.Inset(inset, inset);
    r.width = std::max<Coord>(r.width, 0);
    r.height = std::max<Coord>(r.height, 0);
    return r;
}

void PopoverBoxRenderer::EmitEdgePath(Coord inset)
{
    const CoordRect body = BodyRect(inset);
    const auto& radii = m_outer.Borders().radii;
    CoordSize tl = Shrunk(radii[0], inset), tr = Shrunk(radii[1], inset), bl = Shrunk(radii[2], inset),
              br = Shrunk(radii[3], inset);
    RenderStyle::ScaleRadii(tl, tr, br, bl, body);
    const IPopoverGeometry::ArrowEdge edge = m_popover.GetArrowEdge();
    const CoordSize arrow = m_popover.GetArrowSize();
    if (edge == IPopoverGeometry::kNoArrow || arrow.width <= 0 || arrow.height <= 0 || body.IsEmpty()) {
        m_g.EmitRoundedRectPath(body, tl, tr, bl, br);
        return;
    }
    // The arrow's base stays clear of the corners; its tip keeps the arrow's
    // length from the body, moved in by the inset like the body's edge.
    const bool horizontal = edge == IPopoverGeometry::kTop || edge == IPopoverGeometry::kBottom;
    const CoordPoint tip = m_popover.GetArrowTip();
    const Coord half = std::max<Coord>(arrow.width / 2 - inset, 0);
    const Coord lo = horizontal ? body.left + std::max(tl.width, bl.width) + half
                                : body.top + std::max(tl.height, tr.height) + half;
    const Coord hi = horizontal ? body.Right() - std::max(tr.width, br.width) - half
                                : body.Bottom() - std::max(bl.height, br.height) - half;
    const Coord along = lo <= hi ? std::clamp(horizontal ? tip.x : tip.y, lo, hi) : (lo + hi) / 2;
    const Coord reach = std::max<Coord>(arrow.height - inset, 0);
    CoordPoint a, apex, b;
    switch (edge) {
    case IPopoverGeometry::kTop: a = { along - half, body.top }; apex = { along, body.top - reach }; b = { along + half, body.top }; break;
    case IPopoverGeometry::kBottom: a = { along + half, body.Bottom() }; apex = { along, body.Bottom() + reach }; b = { along - half, body.Bottom() }; break;
    case IPopoverGeometry::kLeft: a = { body.left, along + half }; apex = { body.left - reach, along }; b = { body.left, along - half }; break;
    default: a = { body.Right(), along - half }; apex = { body.Right() + reach, along }; b = { body.Right(), along + half }; break;
    }
    // Body and triangle meet along the arrow's base: one path, so one fill
    // covers both without a seam and an even-odd ring stays whole.
    m_g.EmitRoundedRectPath(body, tl, tr, bl, br);
    m_g.MoveTo(a);
    m_g.AddLineTo(apex);
    m_g.AddLineTo(b);
    m_g.ClosePath();
}

CoordRect PopoverBoxRenderer::HomogeneousRect(bool) const
{
    const CoordRect body = BodyRect(0);
    const auto& r = m_outer.Borders().radii;
    const Coord left = std::max(r[0].width, r[2].width), right = std::max(r[1].width, r[3].width);
    const Coord top = std::max(r[0].height, r[1].height), bottom = std::max(r[2].height, r[3].height);
    CoordRect h { body.left + left, body.top + top, body.width - left - right, body.height - top - bottom };
    if (h.width < 0 || h.height < 0)
        return { h.left, h.top, 0, 0 };
    return h;
}

void PopoverBoxRenderer::RenderBoxBase()
{
    m_activeStyle = 0;
    if (HasFlag(kDrawBackground) || HasFlag(kUseBackgroundOverride))
        RenderBackground();
    RenderBorder();
    m_activeStyle = 1;
    RenderInnerShadow();
    m_activeStyle = 0;
}

void PopoverBoxRenderer::RenderBorder()
{
    const BorderValue& v = m_outer.Borders().top;
    if (v.width <= 0 || v.style == 1 || (!HasFlag(kDrawBorder) && !m_g.DrawsBlack()) || GetRect().IsEmpty())
        return;
    // The ring between the outline and the padding edge, in one fill, so the
    // arrow's sides are part of the border.
    m_g.SaveState();
    m_g.SetFillColor(m_g.DrawsBlack() ? igColor::kBlack : GetBorderColor(v));
    m_g.BeginPath();
    EmitEdgePath(0);
    EmitEdgePath(OuterBorderWidth());
    m_g.FillPath(true);
    m_g.RestoreState();
}

igColor PopoverBoxRenderer::GetBorderColor(const BorderValue& value) const
{
    if (m_activeStyle == 0)
        return CSSBoxRenderer::GetBorderColor(value);
    return m_hasInnerBorderColor ? m_innerBorderColor : value.color;
}

void PopoverBoxRenderer::SetInnerBorderColor(const igColor& color)
{
    m_innerBorderColor = color;
    m_hasInnerBorderColor = true;
}
