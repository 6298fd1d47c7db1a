/*
 * Paints one CSS box through an IGraphics: background colour and fill layers first, then the inner
 * shadow, the border, and last an optional outline. RenderBoxBase runs these steps in painting
 * order, so later ones cover earlier ones. They share two path builders, one for the border edge
 * and one for the padding edge, which take their widths and corner radii from accessors that apply
 * m_flags, so a suppressed or replaced edge changes fills, clips and strokes alike. Edges are
 * numbered 0 top, 1 right, 2 bottom, 3 left. m_rectOverride and the outline flag hold for one call
 * and are then cleared.
 */
#include "DesignSurface/CSSBoxRenderer.h"

#include "DesignSurface/SVGImage.h"
#include "DesignSurface/SVGRenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ShadowView.h"

#include <algorithm>
#include <cmath>

using Vireo::CoordPoint;
using Vireo::CoordRect;
using Vireo::CoordSize;

namespace {

constexpr float kSmallRenderPadding = 0.45f;

const BorderValue& WhiteSolidBorder()
{
    static const BorderValue kWhiteSolidBorder { igColor::kWhite, 1, 5 };
    return kWhiteSolidBorder;
}

const BorderValue& BlackDottedBorder()
{
    static const BorderValue kBlackDottedBorder { igColor::kBlack, 1, 3 };
    return kBlackDottedBorder;
}

// The padding a Gaussian blur of that CSS radius needs around its source.
float BlurPadding(double blur) { return float(GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float(blur))); }

// Halves the three colour channels and keeps alpha, so a translucent border stays as translucent
// on its shaded sides.
igColor Darker(const igColor& c) { return { c.red * 0.5f, c.green * 0.5f, c.blue * 0.5f, c.alpha }; }

}

CSSBoxRenderer::CSSBoxRenderer(IGraphics& g, const RenderStyle& style, bool coreTableView, bool noSmallRenderPadding,
    bool headerFooterOrNav, bool keepColours)
    : m_g(g), m_style(style), m_flags(0x8086)
{
    SetFlag(kCoreTableView, coreTableView);
    SetFlag(kNoSmallRenderPadding, noSmallRenderPadding);
    SetFlag(kHeaderFooterOrNav, headerFooterOrNav);
    SetFlag(kKeepColours, keepColours);
}

// A number outside 0 to 3 counts as not suppressed, and the range test comes first so that kBits
// is not read out of bounds.
bool CSSBoxRenderer::IsSuppressed(int edge) const
{
    static const uint32_t kBits[4] = { kSuppressTop, kSuppressRight, kSuppressBottom, kSuppressLeft };
    return edge >= 0 && edge < 4 && HasFlag(kBits[edge]);
}

float CSSBoxRenderer::BorderTopWidth() const
{
    // The outline pass forces a width of 1 before suppression is looked at, so the outline closes
    // around the box even where an edge is suppressed.
    if (HasFlag(kDrawingActiveOutline))
        return 1;
    return IsSuppressed(0) ? 0 : m_style.Borders().BorderTopWidth();
}

float CSSBoxRenderer::BorderRightWidth() const
{
    if (HasFlag(kDrawingActiveOutline))
        return 1;
    if (IsSuppressed(1))
        return 0;
    // The repeat border can stand in for the right and bottom edges but not for the top and left,
    // which is why those two accessors have no such test.
    return HasFlag(kRightUsesRepeatBorder) ? m_style.RepeatBorderWidth() : m_style.Borders().BorderRightWidth();
}

float CSSBoxRenderer::BorderBottomWidth() const
{
    if (HasFlag(kDrawingActiveOutline))
        return 1;
    if (IsSuppressed(2))
        return 0;
    return HasFlag(kBottomUsesRepeatBorder) ? m_style.RepeatBorderWidth() : m_style.Borders().BorderBottomWidth();
}

float CSSBoxRenderer::BorderLeftWidth() const
{
    if (HasFlag(kDrawingActiveOutline))
        return 1;
    return IsSuppressed(3) ? 0 : m_style.Borders().BorderLeftWidth();
}

// Resolves what an edge really draws. Suppression wins over the repeat border, and a suppressed
// edge comes back with width 0 and style 1, which the drawing code treats as no border. Widths
// come from the accessors, not from the style, so they agree with the paths. An edge number out of
// range yields the style's top border unfiltered.
BorderValue CSSBoxRenderer::BorderForEdge(int edge) const
{
    const BorderData& b = m_style.Borders();
    if (edge < 0 || edge > 3)
        return b.top;
    BorderValue v { igColor::kBlack, 0, 1 };
    if (IsSuppressed(edge))
        return v;
    if ((edge == 1 && HasFlag(kRightUsesRepeatBorder)) || (edge == 2 && HasFlag(kBottomUsesRepeatBorder))) {
        v.color = m_style.RepeatBorder().color;
        v.style = m_style.RepeatBorder().style;
        v.width = m_style.RepeatBorderWidth();
        return v;
    }
    const BorderValue* sides[4] = { &b.top, &b.right, &b.bottom, &b.left };
    float widths[4] = { BorderTopWidth(), BorderRightWidth(), BorderBottomWidth(), BorderLeftWidth() };
    v.color = sides[edge]->color;
    v.style = sides[edge]->style;
    v.width = widths[edge];
    return v;
}

// A corner keeps its radius only while both edges that meet there are the box's own. Suppressing
// either one, or replacing it by the repeat border, squares the corner. The radii array runs top
// left, top right, bottom left, bottom right, which is not the clockwise order ClipToEdgeQuadrants
// uses for its corners.
CoordSize CSSBoxRenderer::TopLeftRadii() const
{
    if (!HasFlag(kAllowRounded) || IsSuppressed(0) || IsSuppressed(3))
        return {};
    return m_style.Borders().radii[0];
}

CoordSize CSSBoxRenderer::TopRightRadii() const
{
    if (!HasFlag(kAllowRounded) || IsSuppressed(0) || IsSuppressed(1) || HasFlag(kRightUsesRepeatBorder))
        return {};
    return m_style.Borders().radii[1];
}

CoordSize CSSBoxRenderer::BottomLeftRadii() const
{
    if (!HasFlag(kAllowRounded) || IsSuppressed(2) || IsSuppressed(3) || HasFlag(kBottomUsesRepeatBorder))
        return {};
    return m_style.Borders().radii[2];
}

CoordSize CSSBoxRenderer::BottomRightRadii() const
{
    if (!HasFlag(kAllowRounded) || IsSuppressed(1) || IsSuppressed(2) || HasFlag(kRightUsesRepeatBorder)
        || HasFlag(kBottomUsesRepeatBorder))
        return {};
    return m_style.Borders().radii[3];
}

// Asks whether the border has to be drawn as a curve, not whether the box has radii: a radius
// counts only if one of the two borders meeting at that corner has a width. An oval counts as
// rounded even with no border.
bool CSSBoxRenderer::IsRounded() const
{
    if (m_style.BoxShape() == kRenderBoxOval)
        return true;
    auto nonZero = [](const CoordSize& s) { return s.width != 0 || s.height != 0; };
    float t = BorderTopWidth(), r = BorderRightWidth(), b = BorderBottomWidth(), l = BorderLeftWidth();
    return (nonZero(TopRightRadii()) && (t != 0 || r != 0)) || (nonZero(TopLeftRadii()) && (t != 0 || l != 0))
        || (nonZero(BottomRightRadii()) && (b != 0 || r != 0)) || (nonZero(BottomLeftRadii()) && (b != 0 || l != 0));
}

// Gives the extra inset, in user units, that comes to 0.45 device units once scaled. At a scale of
// 0.5 it is 0.45 / 0.5 = 0.9. It stays 0 at scales of 1 and above, for exact output, and when the
// flag turns it off.
void CSSBoxRenderer::SmallRenderPadding(double& px, double& py) const
{
    px = py = 0;
    if (m_g.IsExactOutput() || HasFlag(kNoSmallRenderPadding))
        return;
    double sx, sy;
    m_g.GetCurrentScale(sx, sy);
    if (sx > 0 && sx < 1)
        px = kSmallRenderPadding / sx;
    if (sy > 0 && sy < 1)
        py = kSmallRenderPadding / sy;
}

igColor CSSBoxRenderer::GetBorderColor(const BorderValue& v) const
{
    return HasFlag(kUseBorderOverride) ? m_borderOverride : v.color;
}

igColor CSSBoxRenderer::DeviceColor(const igColor& c) const
{
    if (m_g.DrawsBlack() && !HasFlag(kKeepColours))
        return igColor::kBlack;
    return c;
}

// Appends to the current path without starting one, as the padding edge version does. Callers
// begin the path themselves, which lets FillRing put both outlines into one path.
void CSSBoxRenderer::EmitBorderEdgePath()
{
    CoordRect r = GetRect();
    if (m_style.BoxShape() == kRenderBoxOval) {
        m_g.AddEllipseInRect(r);
        return;
    }
    m_g.EmitRoundedRectPath(r, TopLeftRadii(), TopRightRadii(), BottomLeftRadii(), BottomRightRadii());
}

void CSSBoxRenderer::EmitPaddingEdgePath(bool bleed)
{
    CoordRect r = GetRect();
    double px, py;
    SmallRenderPadding(px, py);
    // The small render padding widens the band between border edge and padding edge, so a thin
    // border does not fade away when the drawing is scaled down.
    double l = BorderLeftWidth() + px, t = BorderTopWidth() + py, rr = BorderRightWidth() + px,
           b = BorderBottomWidth() + py;
    if (m_style.BoxShape() == kRenderBoxOval) {
        m_g.AddEllipseInRect({ r.left + l, r.top + t, r.width - l - rr, r.height - t - b });
        return;
    }
    if (IsTableCellBelow() && bleed && BorderForEdge(1).style == 5) {
        // The background runs under the solid right border of a cell.
        EmitBorderEdgePath();
        return;
    }
    m_g.EmitRoundedRectPathInsideBorder(r, l, t, rr, b, TopLeftRadii(), TopRightRadii(), BottomLeftRadii(),
        BottomRightRadii());
}

// The override is reset at the end, not put back to an earlier value, so the overloads that take a
// rect must not be nested: after an inner one returns, the outer rect is gone.
void CSSBoxRenderer::EmitPaddingEdgePath(const CoordRect& rect, bool bleed)
{
    m_rectOverride = rect;
    EmitPaddingEdgePath(bleed);
    m_rectOverride.reset();
}

void CSSBoxRenderer::RenderBox() { RenderBoxBase(); }

void CSSBoxRenderer::RenderBox(const CoordRect& rect)
{
    m_rectOverride = rect;
    RenderBoxBase();
    m_rectOverride.reset();
}

void CSSBoxRenderer::RenderBoxBase()
{
    m_g.SetDrawingMode(1);
    // A background override is painted even when the style's own background is switched off.
    if (HasFlag(kDrawBackground) || HasFlag(kUseBackgroundOverride))
        RenderBackground();
    RenderInnerShadow();
    if (HasFlag(kDrawBorder))
        RenderBorder();
    if (HasFlag(kDrawActiveOutline)) {
        SetFlag(kDrawingActiveOutline, true);
        // Passing true for ring forces the white pass through FillRing. The line by line branch
        // would take its colours from BorderForEdge and lose the white. The black dots then go on
        // top, leaving white showing in their gaps.
        RenderBorderStroke(WhiteSolidBorder(), 1, true);
        RenderBorderStroke(BlackDottedBorder(), 1, false);
        SetFlag(kDrawingActiveOutline, false);
    }
}

void CSSBoxRenderer::RenderInnerShadow()
{
    if (!HasFlag(kDrawBackground) || !m_shadowView)
        return;
    // Two states are saved: the outer one undoes the clip to the padding edge, the inner one
    // undoes the shadow view's matrix. The clip is set first so that it is in the box's
    // coordinates and not the shadow view's.
    m_g.SaveState();
    SetFlag(kEmittingShadowClip, true);
    m_g.BeginPath();
    EmitPaddingEdgePath(false);
    m_g.ClosePath();
    m_g.ClipToPath();
    SetFlag(kEmittingShadowClip, false);
    // The shadow view sits in the block, which is what this box is drawn in.
    m_g.SaveState();
    m_g.ConcatCTM(m_shadowView->GetLocalToParentMatrix());
    m_shadowView->DrawView(m_g, m_shadowView->GetBounds());
    m_g.RestoreState();
    m_g.RestoreState();
}

void CSSBoxRenderer::RenderBackground()
{
    igColor c = DeviceColor(HasFlag(kUseBackgroundOverride) ? m_backgroundOverride : m_style.Background().color);
    CoordRect r = GetRect();
    if (c.alpha > 0 && r.width > 0 && r.height > 0) {
        m_g.SaveState();
        m_g.BeginPath();
        EmitPaddingEdgePath(true);
        m_g.ClosePath();
        m_g.SetFillColor(c);
        m_g.FillPath();
        m_g.RestoreState();
    }
    // An override is a flat colour that replaces the whole background, so images and gradients are
    // left out.
    if (HasFlag(kUseBackgroundOverride))
        return;
    const auto& layers = m_style.Background().GetFillLayers();
    // Walks the list backwards, so the first layer is painted last and ends up on top.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        RenderBackgroundLayer(**it);
}

// Paints a layer's image, if it has one, and then its gradient over it. Both are clipped to the
// padding edge. An SVG image takes precedence over a bitmap and is drawn once into the layer's
// rect, while a bitmap goes through the tiling below.
void CSSBoxRenderer::RenderBackgroundLayer(const FillLayer& layer)
{
    if (layer.GetImage() || layer.GetSVGImage()) {
        m_g.SaveState();
        m_g.BeginPath();
        EmitPaddingEdgePath(true);
        m_g.ClipToPath();
        CoordRect d { layer.x + layer.originRect.left, layer.y + layer.originRect.top, layer.width, layer.height };
        if (const SVGImage* svg = layer.GetSVGImage()) {
            SVGRenderStyle rs(m_style);
            if (HasFlag(kUseIconOverride))
                rs.SetColor(m_iconOverride);
            if (m_g.PrefersBitmaps()) {
                // The bitmap is rendered at four times the target size and scaled down into d,
                // which keeps detail at higher output resolutions.
                auto bmp = svg->RenderAsBitmapImage({ d.width * 4, d.height * 4 }, &rs);
                if (bmp)
                    m_g.DrawImage(*bmp, d);
            } else {
                svg->Render(m_g, d, &rs);
            }
        } else if (d.width > 0 && d.height > 0) {
            const IImage& image = *layer.GetImage();
            CoordRect a = layer.clipRect.Union(GetFillBleedRect());
            CoordRect src { 0, 0, double(image.GetPixelWidth()), double(image.GetPixelHeight()) };
            const CoordRect& o = layer.originRect;
            // Works out one axis of the tiling, called once for x and once for y. aPos and aLen
            // are the area to fill, dPos and dLen one tile, oLen the origin box that tiles are
            // fitted to, srcLen the stretch of source pixels that one tile shows. Any repeat value
            // other than 2, 3 or 4 leaves them as they are, so tiles keep their size and fill the
            // whole area.
            auto axis = [&](int32_t repeat, double& aPos, double& aLen, double& dPos, double& dLen, double oLen,
                            double& srcLen) {
                if (repeat == 4) {
                    // The area shrinks to the single tile, so nothing repeats on this axis.
                    aPos = dPos;
                    aLen = dLen;
                } else if (repeat == 3) {
                    // Resizes the tile so that a whole number fits. With an origin of 100 and a
                    // tile of 30, 3.33 rounds to 3 and the tile becomes 33.33. The minimum of 1
                    // avoids dividing by 0 when the tile is more than twice the origin.
                    double n = std::max(1.0, std::round(oLen / dLen));
                    dLen = oLen / n;
                } else if (repeat == 2) {
                    if (dLen <= oLen / 2) {
                        // Spreads whole tiles with equal gaps. For an origin of 100 and a tile of
                        // 30, n is 3 and the gap (100 - 90) / 2 = 5, so the third tile starts at
                        // 70 and ends at 100. The test above guarantees n is at least 2, which
                        // keeps n - 1 from being 0.
                        double n = std::trunc(oLen / dLen);
                        double gap = (oLen - n * dLen) / (n - 1);
                        // Each tile is followed by its share of transparent space.
                        srcLen += gap * srcLen / dLen;
                        dLen += gap;
                        dPos = 0;
                    } else {
                        // Fewer than two tiles fit, so there is nothing to space out and one tile
                        // is drawn where it was placed.
                        aPos = dPos;
                        aLen = dLen;
                    }
                }
            };
            double srcW = src.width, srcH = src.height;
            axis(layer.repeatX, a.left, a.width, d.left, d.width, o.width, srcW);
            axis(layer.repeatY, a.top, a.height, d.top, d.height, o.height, srcH);
            if (layer.repeatX == 2 && d.left == 0)
                d.left = o.left;
            if (layer.repeatY == 2 && d.top == 0)
                d.top = o.top;
            m_g.BeginPath();
            m_g.AddRect(a);
            m_g.ClipToPath();
            m_g.DrawTiledImage(image, a, d, { 0, 0, srcW, srcH });
        }
        m_g.RestoreState();
    }
    if (const GradientData* gd = layer.GetGradient()) {
        m_g.SaveState();
        m_g.BeginPath();
        EmitPaddingEdgePath(true);
        m_g.ClipToPath();
        if (gd->radial)
            m_g.SetRadialGradient(gd->gradient, gd->start, gd->end);
        else
            m_g.SetLinearGradient(gd->gradient, gd->start, gd->end);
        m_g.FillRectWithGradient(GetFillBleedRect());
        m_g.RestoreState();
    }
}

// Chooses between one stroke for the whole border and one clipped stroke per edge. An imaged
// border replaces all four edges. Otherwise edges with style 1 or no width are left out of the
// comparison, so a box with only two equal borders still counts as uniform.
void CSSBoxRenderer::RenderBorder()
{
    const auto& box = m_style.Borders().ImagedBox();
    if (box.image) {
        m_g.DrawImagedBox(box, GetRect());
        return;
    }
    BorderValue edges[4];
    bool visible[4];
    float m = 0;
    int first = -1;
    bool uniform = true, allSolid = true;
    for (int k = 0; k < 4; ++k) {
        edges[k] = BorderForEdge(k);
        visible[k] = edges[k].style != 1 && edges[k].width != 0;
        m = std::max(m, float(edges[k].width));
        if (!visible[k])
            continue;
        if (first < 0) {
            first = k;
        } else {
            const BorderValue& f = edges[first];
            uniform = uniform && f.width == edges[k].width && f.color == edges[k].color && f.style == edges[k].style;
        }
        allSolid = allSolid && edges[k].style == 5;
    }
    if (first < 0)
        return;
    // Solid square borders can differ in colour and width and still take the single call, because
    // the line branch of RenderBorderStroke looks up each edge again. Other mixtures need a clip
    // per edge.
    if (uniform || (allSolid && !IsRounded() && !HasFlag(kBordersAsPaths))) {
        RenderBorderStroke(edges[first], m, false);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (!visible[k])
            continue;
        // Clips intersect, so each edge needs its own saved state. Without the restore the second
        // edge would be cut down to its overlap with the first.
        m_g.SaveState();
        // Square boxes clip to plain strips. On a rounded box the edges touched by a repeat border
        // have square corners too, so they take the strip as well.
        bool edgeRect = !IsRounded();
        if (!edgeRect && HasFlag(kBottomUsesRepeatBorder))
            edgeRect = k == 2 || ((k == 1 || k == 3) && HasFlag(kSuppressTop));
        if (!edgeRect && HasFlag(kRightUsesRepeatBorder))
            edgeRect = k == 1 || ((k == 0 || k == 2) && HasFlag(kSuppressLeft));
        if (edgeRect)
            ClipToEdgeRect(k);
        else if (edges[(k + 1) % 4].style == 1 && edges[(k + 3) % 4].style == 1)
            ClipToEdgeQuadrant(k);
        else
            ClipToEdgeQuadrants(k, k);
        RenderBorderStroke(edges[k], float(edges[k].width), false);
        m_g.RestoreState();
    }
}

// Both outlines go into one path and the fill covers only the band between them, which lets edges
// of different widths and curved corners be painted in one go.
void CSSBoxRenderer::FillRing(const igColor& c)
{
    m_g.BeginPath();
    EmitBorderEdgePath();
    EmitPaddingEdgePath(false);
    m_g.SetFillColor(c);
    m_g.FillPath(true);
}

void CSSBoxRenderer::RenderBorderStroke(const BorderValue& value, float w, bool ring)
{
    igColor color = DeviceColor(GetBorderColor(value));
    CoordRect r = GetRect();
    if (value.color.alpha == 0 || r.width <= 0 || r.height <= 0)
        return;
    double px, py;
    SmallRenderPadding(px, py);
    switch (value.style) {
    case 3:
    case 4: {
        m_g.SaveState();
        m_g.BeginPath();
        EmitBorderEdgePath();
        EmitPaddingEdgePath(false);
        // The clip leaves only the border band, so the strokes below can be centred on the outer
        // edge at about double width and lose their outer half.
        m_g.ClipToPath(true);
        m_g.SetStrokeColor(color);
        if (!IsRounded()) {
            double x = r.left, y = r.top, x2 = r.Right(), y2 = r.Bottom();
            DrawLine(m_g, value.style, color, w, { x, y }, { x2, y }, true);
            DrawLine(m_g, value.style, color, w, { x2, y }, { x2, y2 }, true);
            DrawLine(m_g, value.style, color, w, { x, y2 }, { x2, y2 }, true);
            DrawLine(m_g, value.style, color, w, { x, y }, { x, y2 }, true);
        } else {
            // Half of 2.2 * w reaches 1.1 * w inwards, slightly past the border's inner edge, so
            // no gap shows at the clip. The small render padding has widened the band, so it is
            // added here too.
            double t = 2.2 * w;
            if (t != 0)
                t += std::max(px, py);
            double length;
            if (m_style.BoxShape() == kRenderBoxOval) {
                double a = r.width / 2, b = r.height / 2;
                // Ramanujan's approximation for the perimeter of an ellipse with half axes a and
                // b. For a circle with a = b = 10 it gives pi * (60 - 40) = 62.8, the exact value.
                length = M_PI * std::fabs(3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
            } else {
                length = float(IGraphics::RoundedRectPathLength(r, TopLeftRadii(), TopRightRadii(), BottomLeftRadii(),
                    BottomRightRadii()));
            }
            m_g.SetLineWidth(t);
            SetLineDash(m_g, value.style, w, length);
            m_g.BeginPath();
            EmitBorderEdgePath();
            m_g.ClosePath();
            m_g.StrokePath();
        }
        m_g.RestoreState();
        return;
    }
    case 5:
    case 6:
    case 7:
    case 8: {
        m_g.SaveState();
        if (!IsRounded() && !HasFlag(kBordersAsPaths) && !IsTableCellBelow() && !ring) {
            double x = r.left, y = r.top, x2 = r.Right(), y2 = r.Bottom();
            float t = BorderTopWidth(), b = BorderBottomWidth(), rr = BorderRightWidth(), l = BorderLeftWidth();
            auto line = [&](int edge, double width, CoordPoint from, CoordPoint to) {
                BorderValue e = BorderForEdge(edge);
                if (e.style == 1 || width == 0)
                    return;
                DrawLine(m_g, 5, DeviceColor(GetBorderColor(e)), width, from, to, false);
            };
            // Top and bottom run the full width and own the corners. Left and right fit between
            // them, so translucent colours do not overlap there. Each line is centred half its
            // width inside the box: a top border of 4 is stroked at y + 2.
            line(0, t, { x, y + t / 2.0 }, { x2, y + t / 2.0 });
            line(2, b, { x, y2 - b / 2.0 }, { x2, y2 - b / 2.0 });
            // When top and bottom together fill the height, no room is left for the sides.
            if (t + b < r.height) {
                line(1, rr, { x2 - rr / 2.0, y + t }, { x2 - rr / 2.0, y2 - b });
                line(3, l, { x + l / 2.0, y + t }, { x + l / 2.0, y2 - b });
            }
        } else {
            FillRing(color);
        }
        m_g.RestoreState();
        return;
    }
    case 9:
    case 10: {
        igColor dark = Darker(color);
        m_g.SaveState();
        // Edges 3 to 0 are left and top, edges 1 to 2 right and bottom. Style 9 darkens the first
        // pair and style 10 the second, and the mitred clips make the shades meet on the diagonal.
        ClipToEdgeQuadrants(3, 0);
        FillRing(value.style == 9 ? dark : color);
        m_g.RestoreState();
        m_g.SaveState();
        ClipToEdgeQuadrants(1, 2);
        FillRing(value.style == 9 ? color : dark);
        m_g.RestoreState();
        return;
    }
    default:
        return;
    }
}

// Strokes one straight edge, dashed for styles 3 and 4. With doubled set the line is twice as
// wide, for callers that clip its outer half away. The dash length u is w for style 3 and 3 * w
// for style 4, with w cut to a whole number.
void CSSBoxRenderer::DrawLine(IGraphics& g, int32_t style, const igColor& color, double w, CoordPoint from,
    CoordPoint to, bool doubled)
{
    if (style == 1 || w == 0)
        return;
    int u = style == 4 ? 3 * int(w) : style == 3 ? int(w) : 0;
    g.SaveState();
    g.SetLineWidth(doubled ? 2 * w : w);
    g.SetStrokeColor(color);
    if (u != 0) {
        g.SetFillColor(color);
        // Solid squares centred on both ends make the corners solid whatever the dash phase.
        // Inside the border clip a w by w block of each remains.
        g.FillRect({ from.x - w, from.y - w, 2 * w, 2 * w });
        g.FillRect({ to.x - w, to.y - w, 2 * w, 2 * w });
        int n = from.x != to.x ? int(to.x - from.x) : int(to.y - from.y);
        int q = n / u, r = n % u;
        float p = 0;
        if (u != 1) {
            // Picks the phase that makes both ends look alike. With u = 6 and n = 100, q is 16 and
            // r is 4, so the phase is 1 and the line starts and ends with 5 units of dash. With n
            // = 42, q is 7 and r is 0, and phase 0 already gives a full dash at each end.
            bool odd = q % 2 != 0;
            if (odd && r == 0)
                p = 0;
            else if (!odd && r == 0)
                p = float(u / 2);
            else if (!odd)
                p = float((u - r) / 2);
            else
                p = float(r / 2 + (u - r));
        }
        double pattern[2] = { double(u), double(u) };
        g.SetLineDash(p, pattern, 2);
    }
    g.BeginPath();
    g.MoveTo(from);
    g.AddLineTo(to);
    g.StrokePath();
    g.RestoreState();
}

// Fits the dashes to a closed outline so that no partial dash shows where it meets itself. The
// dash keeps its length and the gaps take up the remainder. With fewer than two periods no pattern
// is set.
void CSSBoxRenderer::SetLineDash(IGraphics& g, int32_t style, double w, double length)
{
    if (style != 3 && style != 4)
        return;
    double d = style == 3 ? w : 3 * w, period = 2 * d;
    if (period <= 0)
        return;
    double q = std::max(1.0, length / period), whole = std::floor(q);
    if (whole < 2)
        return;
    // For style 3, w = 2 and length 42 the period is 4, q is 10.5 and whole is 10. The gap becomes
    // 2 + 0.5 * 4 / 10 = 2.2, and ten periods of 4.2 make 42.
    double pattern[2] = { float(d), float(d + (q - whole) * period / whole) };
    g.SetLineDash(0, pattern, 2);
}

void CSSBoxRenderer::SetLineDashForLines(IGraphics& g, int32_t style, double w, double length, double phase, bool fit)
{
    if (style != 3 && style != 4)
        return;
    double e = style == 3 ? w : 3 * w;
    if (fit && e > 0) {
        // The extra half period makes an open line both start and end with a dash at phase 0. With
        // e = 6 and length 100, k is 8.5 and e becomes 5.88, giving 9 dashes and 8 gaps. The
        // minimum of 1.5 means dash, gap, dash.
        double k = std::max(std::floor(length / (2 * e)) + 0.5, 1.5);
        e = length / k / 2;
    }
    double pattern[2] = { e, e };
    g.SetLineDash(phase, pattern, 2);
}

// Clips to the strip of one edge. The flag decides who gets the corners: top and bottom if it is
// set, left and right if not. Either way the strips do not overlap, so no corner is painted twice.
void CSSBoxRenderer::ClipToEdgeRect(int k)
{
    CoordRect r = GetRect();
    double t = BorderTopWidth(), rr = BorderRightWidth(), b = BorderBottomWidth(), l = BorderLeftWidth();
    bool corners = HasFlag(kCornersToTopAndBottom);
    CoordRect strip;
    switch (k) {
    case 0:
        strip = corners ? CoordRect { r.left, r.top, r.width, t } : CoordRect { r.left + l, r.top, r.width - l - rr, t };
        break;
    case 1:
        strip = corners ? CoordRect { r.Right() - rr, r.top + t, rr, r.height - t - b } : CoordRect { r.Right() - rr, r.top, rr, r.height };
        break;
    case 2:
        strip = corners ? CoordRect { r.left, r.Bottom() - b, r.width, b } : CoordRect { r.left + l, r.Bottom() - b, r.width - l - rr, b };
        break;
    default:
        strip = corners ? CoordRect { r.left, r.top + t, l, r.height - t - b } : CoordRect { r.left, r.top, l, r.height };
        break;
    }
    m_g.ClipToRect(strip);
}

// The band reaches h to both sides of the edge and past its ends, where h is half the shorter
// side. It therefore takes in the parts of the rounded corners next to the edge.
void CSSBoxRenderer::ClipToEdgeQuadrant(int k)
{
    CoordRect r = GetRect();
    double h = std::min(r.width, r.height) / 2;
    switch (k) {
    case 0:
        m_g.ClipToRect({ r.left - h, r.top - h, r.width + 2 * h, 2 * h });
        break;
    case 1:
        m_g.ClipToRect({ r.Right() - h, r.top - h, 2 * h, r.height + 2 * h });
        break;
    case 2:
        m_g.ClipToRect({ r.left - h, r.Bottom() - h, r.width + 2 * h, 2 * h });
        break;
    default:
        m_g.ClipToRect({ r.left - h, r.top - h, 2 * h, r.height + 2 * h });
        break;
    }
}

void CSSBoxRenderer::ClipToEdgeQuadrants(int a, int b) { ClipToEdgeQuadrants(a, b, GetRect()); }

// Clips to the run of edges from a clockwise to b. Edge k lies between corners k and k + 1, so the
// run 3 to 0 uses corners 3, 0 and 1. The polygon follows the outer points forwards and the inner
// points back.
void CSSBoxRenderer::ClipToEdgeQuadrants(int a, int b, const CoordRect& r)
{
    // The run covers all four edges, so it has no ends to mitre.
    if (a == (b + 1) % 4) {
        m_g.ClipToRect(r);
        return;
    }
    // Inner and outer points lie at equal x and y distances from a corner, so the cuts run at 45
    // degrees. The outer distance is at least 10000, far enough not to trim the border itself.
    double h = std::min(r.width, r.height) / 2, o = 100 * std::max(h, 100.0);
    CoordPoint corners[4] = { { r.left, r.top }, { r.Right(), r.top }, { r.Right(), r.Bottom() }, { r.left, r.Bottom() } };
    const double sx[4] = { -1, 1, 1, -1 }, sy[4] = { -1, -1, 1, 1 };
    auto outer = [&](int i) { return CoordPoint { corners[i].x + sx[i] * o, corners[i].y + sy[i] * o }; };
    auto inner = [&](int i) { return CoordPoint { corners[i].x - sx[i] * h, corners[i].y - sy[i] * h }; };
    std::vector<CoordPoint> poly;
    int end = (b + 1) % 4;
    for (int i = a;; i = (i + 1) % 4) {
        poly.push_back(outer(i));
        if (i == end)
            break;
    }
    for (int i = end;; i = (i + 3) % 4) {
        poly.push_back(inner(i));
        if (i == a)
            break;
    }
    m_g.ClipToPolygon(poly);
}

// Finds a rectangle inside the box that is clear of curved corners and, on request, of borders.
// For each side the larger of radius and border width counts, not their sum, because both are
// measured from the same edge. If either dimension turns negative the result is empty.
CoordRect CSSBoxRenderer::HomogeneousRect(bool includeBorders) const
{
    CoordRect r = GetRect();
    if (m_style.BoxShape() == kRenderBoxOval) {
        // The inscribed rectangle with the oval's proportions: a 200 by 100 oval gives about 141.4
        // by 70.7.
        double w = r.width / std::sqrt(2.0), h = w * (r.height / r.width);
        return { r.left + (r.width - w) / 2, r.top + (r.height - h) / 2, w, h };
    }
    CoordSize tl = TopLeftRadii(), tr = TopRightRadii(), bl = BottomLeftRadii(), br = BottomRightRadii();
    double l = std::max(tl.width, bl.width), rr = std::max(tr.width, br.width);
    double t = std::max(tl.height, tr.height), b = std::max(bl.height, br.height);
    if (includeBorders) {
        l = std::max(l, double(BorderLeftWidth()));
        rr = std::max(rr, double(BorderRightWidth()));
        t = std::max(t, double(BorderTopWidth()));
        b = std::max(b, double(BorderBottomWidth()));
    }
    CoordRect out { r.left + l, r.top + t, r.width - l - rr, r.height - t - b };
    if (out.width < 0 || out.height < 0)
        out.width = out.height = 0;
    return out;
}

// Bounds the shadow equally on all sides by taking the larger offset for both axes. Offsets of 3
// and -5 with a spread of 2 move each side by the blur padding plus 1 + 5 + 2 = 8. An outer shadow
// grows the rect, an inset one shrinks it by one unit more.
CoordRect CSSBoxRenderer::GetMaxShadowRect(const ShadowData& shadow, const CoordRect* rect, bool inset) const
{
    CoordRect r = rect ? *rect : GetRect();
    double s = BlurPadding(shadow.blur) + (inset ? 1 : 0) + 1 + std::max(std::fabs(shadow.offsetX), std::fabs(shadow.offsetY))
        + shadow.spread;
    if (!inset)
        s = -s;
    return { r.left + s, r.top + s, r.width - 2 * s, r.height - 2 * s };
}

// Fills the padding area in black, or with ring set the area around it out to the shadow's bounds.
// A given shadowStyle supplies only the shadow; edges and radii still come from this box's own
// style.
void CSSBoxRenderer::RenderMaskForInnerBorder(bool ring, const RenderStyle* shadowStyle)
{
    const RenderStyle& s = shadowStyle ? *shadowStyle : m_style;
    m_g.SaveState();
    m_g.BeginPath();
    if (ring) {
        CoordRect outer = GetMaxShadowRect(s.Shadow(), nullptr, false);
        m_g.AddRect(outer);
    }
    EmitPaddingEdgePath(false);
    m_g.SetFillColor(igColor::kBlack);
    m_g.FillPath(ring);
    m_g.RestoreState();
}

void CSSBoxRenderer::RenderMaskForInnerBorder(const CoordRect& rect, bool ring, const RenderStyle* shadowStyle)
{
    m_rectOverride = rect;
    RenderMaskForInnerBorder(ring, shadowStyle);
    m_rectOverride.reset();
}
