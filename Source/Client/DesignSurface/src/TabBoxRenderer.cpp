/*
 * Builds and paints the joined outline of a tab and the content area below it. RenderBoxBase makes
 * two passes, first with the outer style and then with the inner one, and m_activeStyle tells the
 * geometry, radius and colour methods which pass is running. In the inner pass shapes are inset by
 * the outer border's width, and asking for the inner edge insets them further by the current
 * style's own border. EmitEdgePath combines the rectangles and radii into one path, which
 * RenderBorder uses for clipping and filling.
 */
#include "TabBoxRenderer.h"

#include "Lattice/IGraphics.h"

#include <algorithm>

using Vireo::Coord;
using Vireo::CoordPoint;
using Vireo::CoordRect;
using Vireo::CoordSize;

namespace {

// Quarter-ellipse corner from p to q around the corner point c: control
// points 0.448 of the radius from the corner along each edge.
void Corner(IGraphics& g, CoordPoint p, CoordPoint c, CoordPoint q)
{
    // For p (0,10), c (0,0) and q (10,0) the control points are (0,4.48) and (4.48,0), close to a
    // true quarter circle.
    constexpr double k = 0.448;
    g.AddCurveTo({ c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k }, { c.x + (q.x - c.x) * k, c.y + (q.y - c.y) * k }, q);
}

// Rectangles that do not overlap can give negative extents; these become 0 so that later size
// tests see an empty rectangle.
CoordRect Clamp(const CoordRect& r, const CoordRect& b)
{
    CoordRect i = r.Intersect(b);
    if (i.width < 0 || i.height < 0)
        return { i.left, i.top, std::max<Coord>(i.width, 0), std::max<Coord>(i.height, 0) };
    return i;
}

} // namespace

TabBoxRenderer::TabBoxRenderer(IGraphics& g, const RenderStyle& outer, const RenderStyle& inner,
    const ITabPanelGeometry& panel)
    : CSSBoxRenderer(g, outer, false, false, false, false)
    , m_outer(outer)
    , m_inner(inner)
    , m_panel(panel)
{
}

// Border widths and colours read through here change with the pass, so m_activeStyle has to be set
// before any geometry is asked for.
const RenderStyle& TabBoxRenderer::Style() const { return m_activeStyle == 1 ? m_inner : CSSBoxRenderer::Style(); }

Coord TabBoxRenderer::OuterBorderWidth() const { return m_outer.Borders().BorderTopWidth(); }

CoordRect TabBoxRenderer::TabRect(bool inner) const
{
    CoordRect b = m_panel.GetPanelBounds(), c = m_panel.GetTabControlRect();
    Coord t = m_panel.GetTabHeight();
    // An inactive classic tab starts 2 lower. Its height shrinks by the same 2, so its bottom
    // stays on the content's top edge.
    Coord d = m_panel.IsClassicTheme() && !m_panel.IsPanelActive() ? 2 : 0;
    CoordRect r = Clamp({ m_panel.GetTabLeft(), b.top + d, m_panel.GetTabWidth(), c.top + t - (b.top + d) }, b);
    // The height is kept while the top moves down, so the bottom moves down by w as well and still
    // meets the content, whose top ContentRect insets by the same w. With borders of 2 outside and
    // 1 inside, a tab at left 10 and width 80 becomes left 13 and width 74.
    auto insetTop = [&](Coord w) {
        r = Clamp({ r.left + w, r.top + w, r.width - 2 * w, r.height }, b);
    };
    if (m_activeStyle == 1)
        insetTop(OuterBorderWidth());
    if (inner)
        insetTop(Style().Borders().BorderTopWidth());
    return r;
}

CoordRect TabBoxRenderer::ContentRect(bool inner) const
{
    CoordRect b = m_panel.GetPanelBounds(), c = m_panel.GetTabControlRect();
    // The content starts where the tab ends and reaches to the bottom of the panel.
    Coord y0 = m_panel.GetTabHeight() + c.top;
    CoordRect r = Clamp({ b.left, y0, b.width, b.top + b.height - y0 }, b);
    auto inset = [&](Coord w) { r = Clamp({ r.left + w, r.top + w, r.width - 2 * w, r.height - 2 * w }, b); };
    if (m_activeStyle == 1)
        inset(OuterBorderWidth());
    if (inner)
        inset(Style().Borders().BorderTopWidth());
    return r;
}

// Shrinks a corner by the same widths as the rectangles, which keeps nested outlines concentric. A
// radius of 8 with an outer border of 2 and an inner border of 1 ends as 5 on the inner pass's
// inner edge.
void TabBoxRenderer::AdjustRadiiForStroke(CoordSize& radii, bool inner) const
{
    auto reduce = [&](Coord w) {
        radii.width -= w;
        radii.height -= w;
    };
    if (m_activeStyle == 1)
        reduce(OuterBorderWidth());
    if (inner)
        reduce(Style().Borders().BorderTopWidth());
    // Once either dimension is used up the corner becomes square, so no negative radius gets
    // through.
    if (radii.width <= 0 || radii.height <= 0)
        radii = { 0, 0 };
}

CoordSize TabBoxRenderer::ContentTopLeftRadii(bool inner) const
{
    // The panel can ask for a square corner, which overrides the outer style's radius.
    CoordSize r = m_panel.ContentTopLeftSquare() ? CoordSize {} : m_outer.Borders().radii[0];
    AdjustRadiiForStroke(r, inner);
    return r;
}

CoordSize TabBoxRenderer::ContentTopRightRadii(bool inner) const
{
    CoordSize r = m_panel.ContentTopRightSquare() ? CoordSize {} : m_outer.Borders().radii[1];
    AdjustRadiiForStroke(r, inner);
    return r;
}

// The part of the content area clear of all four corners. For a 100 by 50 area with corners of 8
// it starts 8 in from the left and top and measures 84 by 34.
CoordRect TabBoxRenderer::HomogeneousRect(bool) const
{
    CoordRect c = ContentRect(false);
    CoordSize tl = TopLeftRadii(), tr = TopRightRadii(), bl = BottomLeftRadii(), br = BottomRightRadii();
    Coord left = std::max(tl.width, bl.width), right = std::max(tr.width, br.width);
    Coord top = std::max(tl.height, tr.height), bottom = std::max(bl.height, br.height);
    CoordRect r { c.left + left, c.top + top, c.width - left - right, c.height - top - bottom };
    // If the corners use up either direction, both extents become 0.
    if (r.width < 0 || r.height < 0)
        r.width = r.height = 0;
    return r;
}

// Adds an outline to the current path without starting a new one, so that RenderBorder can put two
// outlines into the same path.
void TabBoxRenderer::EmitEdgePath(bool inner)
{
    CoordRect tab = TabRect(inner), content = ContentRect(inner);
    // The tab's bottom radii are left at their defaults and take part just in the scaling; the
    // outline has no rounding where the tab meets the content.
    CoordSize tabTL = m_panel.TabTopLeftRadius(), tabTR = m_panel.TabTopRightRadius(), tabBL, tabBR;
    AdjustRadiiForStroke(tabTL, inner);
    AdjustRadiiForStroke(tabTR, inner);
    RenderStyle::ScaleRadii(tabTL, tabTR, tabBR, tabBL, tab);
    bool tabEmpty = tab.width <= 0 || tab.height <= 0;
    bool contentPresent = content.width > 0 && content.height > 0;
    CoordSize br = m_outer.Borders().radii[3], bl = m_outer.Borders().radii[2];
    AdjustRadiiForStroke(br, inner);
    AdjustRadiiForStroke(bl, inner);
    // With one rectangle empty the other is drawn as a plain rounded box; with both empty nothing
    // is added.
    if (tabEmpty && contentPresent)
        m_g.EmitRoundedRectPath(content, ContentTopLeftRadii(inner), ContentTopRightRadii(inner), bl, br);
    else if (!tabEmpty && !contentPresent)
        m_g.EmitRoundedRectPath(tab, tabTL, tabTR, {}, {});
    else if (!tabEmpty)
        EmitTabPath(ContentTopLeftRadii(inner), ContentTopRightRadii(inner), tab, tabTL, tabTR, content, br, bl);
}

// Traces the outline clockwise from the content's left edge: over its top left corner, up and
// around the tab, along the content's right side and back along the bottom.
void TabBoxRenderer::EmitTabPath(CoordSize ctl, CoordSize ctr, const CoordRect& tab, CoordSize tabTL, CoordSize tabTR,
    const CoordRect& content, CoordSize cbr, CoordSize cbl)
{
    IGraphics& g = m_g;
    // The gaps between the tab and the content's sides limit the top corners. With a radius of 8
    // and a gap of 5, both rx and ry become 5; with a gap of 20 the full 8 is used.
    Coord gl = tab.left - content.left, gr = content.Right() - tab.Right();
    Coord rx = std::min(ctl.width, gl), ry = gl < ctl.width ? gl : ctl.height;
    Coord rrx = std::min(ctr.width, gr), rry = gr < ctr.width ? gr : ctr.height;
    Coord L = content.left, Tp = content.top, R = content.Right(), B = content.Bottom();
    // A tab flush with a side has no content corner there, so the side runs straight from content
    // to tab. The comparison is exact.
    bool startsAtLeft = tab.left == content.left, endsAtRight = tab.Right() == content.Right();
    g.MoveTo({ L, Tp + ry });
    if (!startsAtLeft && rx >= 0 && ry >= 0)
        Corner(g, { L, Tp + ry }, { L, Tp }, { L + rx, Tp });
    if (!startsAtLeft)
        g.AddLineTo({ tab.left, tab.Bottom() });
    g.AddLineTo({ tab.left, tab.top + tabTL.height });
    if (tabTL.width >= 0 && tabTL.height >= 0)
        Corner(g, { tab.left, tab.top + tabTL.height }, { tab.left, tab.top }, { tab.left + tabTL.width, tab.top });
    g.AddLineTo({ tab.Right() - tabTR.width, tab.top });
    if (tabTR.width >= 0 && tabTR.height >= 0)
        Corner(g, { tab.Right() - tabTR.width, tab.top }, { tab.Right(), tab.top },
            { tab.Right(), tab.top + tabTR.height });
    g.AddLineTo({ tab.Right(), tab.Bottom() });
    if (!endsAtRight) {
        g.AddLineTo({ R - rrx, Tp });
        if (rrx >= 0 && rry >= 0)
            Corner(g, { R - rrx, Tp }, { R, Tp }, { R, Tp + rry });
    }
    g.AddLineTo({ R, B - cbr.height });
    if (cbr.width >= 0 && cbr.height >= 0)
        Corner(g, { R, B - cbr.height }, { R, B }, { R - cbr.width, B });
    g.AddLineTo({ L + cbl.width, B });
    if (cbl.width >= 0 && cbl.height >= 0)
        Corner(g, { L + cbl.width, B }, { L, B }, { L, B - cbl.height });
    g.AddLineTo({ L, Tp + ry });
    g.ClosePath();
}

// The order matters: the outer background and border go down first, and the inner shadow and
// border are painted over them.
void TabBoxRenderer::RenderBoxBase()
{
    bool inactive = !m_panel.IsPanelActive();
    if (inactive) {
        CoordRect b = GetRect();
        m_g.SaveState();
        // An inactive panel is limited to a band starting at the box's top, widened by 100 on both
        // sides. The matching RestoreState at the end removes this clip.
        m_g.ClipToRect({ b.left - 100, b.top, b.width + 200, m_panel.GetTabHeight() - b.top });
    }
    m_activeStyle = 0;
    if (HasFlag(kDrawBackground) || HasFlag(kUseBackgroundOverride))
        RenderBackground();
    RenderBorder();
    m_activeStyle = 1;
    RenderInnerShadow();
    RenderBorder();
    if (inactive)
        m_g.RestoreState();
}

void TabBoxRenderer::RenderBorder()
{
    const BorderValue& v = Style().Borders().top;
    CoordRect box = GetRect();
    // When the graphics draws black, neither a zero width nor a missing border flag stops the
    // drawing.
    if (!m_g.DrawsBlack() && (v.width == 0 || box.width <= 0 || box.height <= 0))
        return;
    if (!HasFlag(kDrawBorder) && !m_g.DrawsBlack())
        return;
    m_g.SaveState();
    m_g.BeginPath();
    // Border edge and padding edge share one clip path, which confines the painting below to the
    // ring between them.
    EmitBorderEdgePath();
    EmitPaddingEdgePath(false);
    m_g.ClipToPath(true);
    if (v.style == 3 || v.style == 4) {
        RenderBorderStroke(v, float(v.width), false);
    } else {
        // The whole border shape is filled, and the clip cuts away its interior.
        m_g.SetFillColor(GetBorderColor(v));
        m_g.BeginPath();
        EmitBorderEdgePath();
        m_g.FillPath();
    }
    m_g.RestoreState();
}

// The override colour affects the inner pass alone; the outer pass keeps the base class's choice.
igColor TabBoxRenderer::GetBorderColor(const BorderValue& value) const
{
    if (m_activeStyle == 0)
        return CSSBoxRenderer::GetBorderColor(value);
    return m_hasInnerBorderColor ? m_innerBorderColor : value.color;
}

void TabBoxRenderer::SetInnerBorderColor(const igColor& color)
{
    m_innerBorderColor = color;
    m_hasInnerBorderColor = true;
}

void TabBoxRenderer::ClipToEdgeQuadrants(int a, int b) { CSSBoxRenderer::ClipToEdgeQuadrants(a, b, ContentRect(false)); }
