/*
 * Builds paths, clips, gradients and image drawing on the Cairo context. Path methods add to the
 * context's current path, and the fill, stroke and clip methods consume it, so a shape is built
 * first and then used once. Rounded boxes and ellipses share one outline helper. At most one
 * gradient is held at a time, owned by the object and replaced by the next one set. Transforms and
 * dash patterns are checked before they reach Cairo, because an error there sticks to the context.
 */
#include "Lattice/IGraphics.h"
#include "Lattice/NativeImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

// Control distance of a quarter ellipse drawn as one cubic.
constexpr double kKappa = 0.5522847498307936;

// Radii reduced by a border can fall below zero; they become zero here, which gives a square
// corner.
Vireo::CoordSize Clamped(const Vireo::CoordSize& s)
{
    return { std::max(0.0, s.width), std::max(0.0, s.height) };
}

// Each control point lies kKappa of the way from an end of the curve to the corner. From (90, 0)
// to (100, 10) around (100, 0) they are about (95.52, 0) and (100, 4.48). The curve starts at the
// current point, so the caller must already have drawn to (fromX, fromY).
void AddCorner(cairo_t* cr, double cx, double cy, double rx, double ry, double fromX, double fromY, double toX,
    double toY)
{
    // A quarter ellipse from (fromX, fromY) to (toX, toY) around the corner
    // point (cx, cy); the tangents meet at the corner.
    cairo_curve_to(cr, fromX + (cx - fromX) * kKappa, fromY + (cy - fromY) * kKappa, toX + (cx - toX) * kKappa,
        toY + (cy - toY) * kKappa, toX, toY);
    (void)rx;
    (void)ry;
}

// Adds a closed outline that runs clockwise on a y-down surface, starting just after the top left
// corner. It does not clear the path, so callers that want this shape alone start a new path
// first. Radii are not reduced to fit: where two on one side add up to more than its length, the
// outline crosses itself.
void RoundedRect(cairo_t* cr, const Vireo::CoordRect& r, Vireo::CoordSize tl, Vireo::CoordSize tr,
    Vireo::CoordSize bl, Vireo::CoordSize br)
{
    tl = Clamped(tl), tr = Clamped(tr), bl = Clamped(bl), br = Clamped(br);
    double x = r.left, y = r.top, x2 = r.Right(), y2 = r.Bottom();
    cairo_move_to(cr, x + tl.width, y);
    cairo_line_to(cr, x2 - tr.width, y);
    if (tr.width > 0 && tr.height > 0)
        AddCorner(cr, x2, y, tr.width, tr.height, x2 - tr.width, y, x2, y + tr.height);
    cairo_line_to(cr, x2, y2 - br.height);
    if (br.width > 0 && br.height > 0)
        AddCorner(cr, x2, y2, br.width, br.height, x2, y2 - br.height, x2 - br.width, y2);
    cairo_line_to(cr, x + bl.width, y2);
    if (bl.width > 0 && bl.height > 0)
        AddCorner(cr, x, y2, bl.width, bl.height, x + bl.width, y2, x, y2 - bl.height);
    cairo_line_to(cr, x, y + tl.height);
    if (tl.width > 0 && tl.height > 0)
        AddCorner(cr, x, y, tl.width, tl.height, x, y + tl.height, x + tl.width, y);
    cairo_close_path(cr);
}

// Adds the stops to the given pattern and returns the same pointer, so ownership stays with
// whoever receives the result.
cairo_pattern_t* MakeGradient(cairo_pattern_t* p, const igGradient& g)
{
    for (const auto& s : g.GetStops())
        cairo_pattern_add_color_stop_rgba(p, s.position, s.color.red, s.color.green, s.color.blue, s.color.alpha);
    return p;
}

// Draws src (pixels of image) stretched or tiled into dst.
void PaintRegion(cairo_t* cr, cairo_surface_t* image, const Vireo::CoordRect& src, const Vireo::CoordRect& dst,
    int repeatH, int repeatV)
{
    // Also keeps zero out of the divisions below, and drops slices whose insets overlap and leave
    // a negative size.
    if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0)
        return;
    // Padding and repeating act at the edges of a surface, so the region needs a surface of its
    // own; with the whole image they would act at the image's edges instead.
    cairo_surface_t* sub = cairo_surface_create_for_rectangle(image, src.left, src.top, src.width, src.height);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(sub);
    // Length of one tile along an axis. Mode 0 stretches a single tile over the destination. Mode
    // 2 adjusts the scaled length so that a whole number fits: 30 into 100 is 3.33, rounded to 3
    // tiles of 33.3, and never fewer than one. Other modes keep the scaled length and may cut the
    // last tile.
    auto tileSize = [](double srcLen, double dstLen, double other, int mode) {
        if (mode == 0)
            return dstLen;
        double len = srcLen * other;
        if (mode == 2 && len > 0)
            len = dstLen / std::max(1.0, std::round(dstLen / len));
        return len;
    };
    // Scale of the source's other side, so that repeated edges keep the
    // proportions the destination's thickness gives them.
    double sy = dst.height / src.height, sx = dst.width / src.width;
    double tw = tileSize(src.width, dst.width, sy, repeatH);
    double th = tileSize(src.height, dst.height, sx, repeatV);
    cairo_matrix_t m;
    // A pattern matrix maps from user space to the source, hence source over tile: with a source
    // width of 10 and a tile of 20, 20 units past dst.left land on source pixel 10. The
    // translation added next acts first, so the tiling starts at the corner of dst.
    cairo_matrix_init_scale(&m, src.width / tw, src.height / th);
    cairo_matrix_translate(&m, -dst.left, -dst.top);
    cairo_pattern_set_matrix(p, &m);
    // If just one axis tiles, repeating does no harm on the other, where one tile spans the whole
    // destination.
    cairo_pattern_set_extend(p, (repeatH == 0 && repeatV == 0) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
    cairo_save(cr);
    cairo_rectangle(cr, dst.left, dst.top, dst.width, dst.height);
    cairo_clip(cr);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(sub);
}

}

// Clearing the pointer lets this be called again, by a gradient setter or the destructor, without
// a second destroy.
void IGraphics::ReleaseGradient()
{
    if (m_gradient)
        cairo_pattern_destroy(m_gradient);
    m_gradient = nullptr;
}

void IGraphics::SetSource(const igColor& c) { cairo_set_source_rgba(m_cr, c.red, c.green, c.blue, c.alpha); }

void IGraphics::SetLineDash(double phase, const double* lengths, int count)
{
    // A pattern Cairo refuses (a negative length, nothing but zeros) would
    // leave the context in an error state: it draws solid instead.
    double sum = 0;
    // A null array, a zero count or a non-finite phase means a solid line. Single zero lengths are
    // accepted as long as the sum is positive, as in { 4, 0 }.
    bool valid = lengths && count > 0 && std::isfinite(phase);
    for (int i = 0; valid && i < count; ++i) {
        valid = std::isfinite(lengths[i]) && lengths[i] >= 0;
        sum += valid ? lengths[i] : 0;
    }
    if (!valid || sum <= 0) {
        cairo_set_dash(m_cr, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(m_cr, lengths, count, phase);
}

void IGraphics::SetDrawingMode(int mode) { m_drawingMode = mode; }

// The six values are in the order that ConcatCTM reads them, which is also the field order of
// cairo_matrix_t.
Vireo::Coord3x3Matrix IGraphics::GetCTM() const
{
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    return { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 };
}

void IGraphics::ConcatCTM(const Vireo::Coord3x3Matrix& t)
{
    // A matrix that cannot be inverted would end all drawing of the context.
    if (!IsDrawableTransform(t))
        return;
    cairo_matrix_t m { t.a, t.b, t.c, t.d, t.e, t.f };
    // The new transform applies to coordinates before the existing one, so it works in the current
    // user space.
    cairo_transform(m_cr, &m);
}

bool IGraphics::IsDrawableTransform(const Vireo::Coord3x3Matrix& t)
{
    for (double v : { t.a, t.b, t.c, t.d, t.e, t.f })
        if (!std::isfinite(v))
            return false;
    // Finite entries can still overflow when multiplied, so the determinant is tested too. The
    // limit also refuses tiny scales: 1e-7 on both axes gives 1e-14.
    double det = t.a * t.d - t.b * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

// A shift cannot make the matrix singular, so finite values are the only condition.
void IGraphics::Translate(double tx, double ty)
{
    if (std::isfinite(tx) && std::isfinite(ty))
        cairo_translate(m_cr, tx, ty);
}
void IGraphics::BeginPath() { cairo_new_path(m_cr); }
void IGraphics::MoveTo(const Vireo::CoordPoint& p) { cairo_move_to(m_cr, p.x, p.y); }
void IGraphics::AddLineTo(const Vireo::CoordPoint& p) { cairo_line_to(m_cr, p.x, p.y); }

void IGraphics::AddCurveTo(const Vireo::CoordPoint& c1, const Vireo::CoordPoint& c2, const Vireo::CoordPoint& e)
{
    cairo_curve_to(m_cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
}

void IGraphics::ClosePath() { cairo_close_path(m_cr); }

// Rounds the corner between the current point and end with an arc that touches both sides. From
// (0, 0) with corner (10, 0), end (10, 10) and radius 5, the centre is (5, 5), the line runs to
// (5, 0) and the arc stops at (10, 5). The path ends at that second touching point, not at end, so
// the caller draws the rest.
void IGraphics::AddArcToPoint(const Vireo::CoordPoint& corner, const Vireo::CoordPoint& end, float radius)
{
    if (!cairo_has_current_point(m_cr)) {
        cairo_move_to(m_cr, corner.x, corner.y);
        return;
    }
    double x0, y0;
    cairo_get_current_point(m_cr, &x0, &y0);
    const double ax = x0 - corner.x, ay = y0 - corner.y, bx = end.x - corner.x, by = end.y - corner.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    // No arc fits a side of zero length or sides on one straight line, so the path goes to the
    // corner itself. Writing the radius test as a negation sends NaN here as well.
    if (!(radius > 0) || la == 0 || lb == 0 || cross == 0) {
        cairo_line_to(m_cr, corner.x, corner.y);
        return;
    }
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN.
    const double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    // Distance from the corner to each touching point; the next value is the distance from the
    // corner to the centre. For a right angle and radius 5 they are 5 and about 7.07.
    const double tangent = radius / std::tan(angle / 2);
    const double bisector = radius / std::sin(angle / 2);
    double mx = ux + vx, my = uy + vy;
    const double lm = std::hypot(mx, my);
    mx /= lm;
    my /= lm;
    const double cx = corner.x + mx * bisector, cy = corner.y + my * bisector;
    const double t1x = corner.x + ux * tangent, t1y = corner.y + uy * tangent;
    const double t2x = corner.x + vx * tangent, t2y = corner.y + vy * tangent;
    cairo_line_to(m_cr, t1x, t1y);
    const double from = std::atan2(t1y - cy, t1x - cx), to = std::atan2(t2y - cy, t2x - cx);
    // Turning clockwise on the y-down surface is an arc of rising angle.
    if (cross < 0)
        cairo_arc(m_cr, cx, cy, radius, from, to);
    else
        cairo_arc_negative(m_cr, cx, cy, radius, from, to);
}
void IGraphics::AddRect(const Vireo::CoordRect& r) { cairo_rectangle(m_cr, r.left, r.top, r.width, r.height); }

// With radii of half the sides the straight parts shrink to nothing and the four corners form the
// ellipse.
void IGraphics::AddEllipseInRect(const Vireo::CoordRect& r)
{
    Vireo::CoordSize rad { r.width / 2, r.height / 2 };
    RoundedRect(m_cr, r, rad, rad, rad, rad);
}

void IGraphics::EmitRoundedRectPath(const Vireo::CoordRect& r, const Vireo::CoordSize& tl, const Vireo::CoordSize& tr,
    const Vireo::CoordSize& bl, const Vireo::CoordSize& br)
{
    RoundedRect(m_cr, r, tl, tr, bl, br);
}

// Each inner radius is the outer one less the border beside it: radius 8 inside a border of 10
// gives -2, which ends as a square corner. When the borders leave no inside, nothing is added and
// the current path stays as it was.
void IGraphics::EmitRoundedRectPathInsideBorder(const Vireo::CoordRect& r, double left, double top, double right,
    double bottom, const Vireo::CoordSize& tl, const Vireo::CoordSize& tr, const Vireo::CoordSize& bl,
    const Vireo::CoordSize& br)
{
    Vireo::CoordRect in { r.left + left, r.top + top, r.width - left - right, r.height - top - bottom };
    if (in.width <= 0 || in.height <= 0)
        return;
    RoundedRect(m_cr, in, { tl.width - left, tl.height - top }, { tr.width - right, tr.height - top },
        { bl.width - left, bl.height - bottom }, { br.width - right, br.height - bottom });
}

double IGraphics::RoundedRectPathLength(const Vireo::CoordRect& r, const Vireo::CoordSize& tl,
    const Vireo::CoordSize& tr, const Vireo::CoordSize& bl, const Vireo::CoordSize& br)
{
    // Quarter of an ellipse's perimeter by Ramanujan's approximation. For a circle of radius 10 it
    // is pi * (60 - 40) / 4, about 15.71, which is exact up to rounding.
    auto quarter = [](const Vireo::CoordSize& s) {
        double a = std::max(0.0, s.width), b = std::max(0.0, s.height);
        return M_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b))) / 4;
    };
    // Each corner takes its width from one side and its height from another: 100 by 50 with radii
    // of 10 leaves 300 - 80 = 220 of straight edge. Oversized radii would make this negative, so
    // the sum below stops it at zero.
    double straight = 2 * r.width + 2 * r.height - tl.width - tl.height - tr.width - tr.height - bl.width - bl.height
        - br.width - br.height;
    return std::max(0.0, straight) + quarter(tl) + quarter(tr) + quarter(bl) + quarter(br);
}

void IGraphics::StrokePath()
{
    SetSource(m_stroke);
    cairo_stroke(m_cr);
}

// The rule returns to winding afterwards because the other fills here do not set one and would
// inherit even-odd.
void IGraphics::FillPath(bool evenOdd)
{
    SetSource(m_fill);
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

// The first fill must preserve the path, or nothing would be left to stroke. The stroke comes
// second so that the inner half of the line is not covered by the fill.
void IGraphics::FillAndStrokePath()
{
    SetSource(m_fill);
    cairo_fill_preserve(m_cr);
    SetSource(m_stroke);
    cairo_stroke(m_cr);
}

// Cairo intersects each clip with the one in force, so the area can only shrink until an earlier
// state is restored.
void IGraphics::ClipToPath(bool evenOdd)
{
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

// Drops any unfinished path first, which would otherwise become part of the clip.
void IGraphics::ClipToRect(const Vireo::CoordRect& r)
{
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.left, r.top, r.width, r.height);
    cairo_clip(m_cr);
}

void IGraphics::ClipToPolygon(const std::vector<Vireo::CoordPoint>& points)
{
    cairo_new_path(m_cr);
    // Fewer than three points enclose no area, so the clip becomes empty and hides later drawing
    // until the state is restored.
    if (points.size() < 3) {
        cairo_rectangle(m_cr, 0, 0, 0, 0);
        cairo_clip(m_cr);
        return;
    }
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_close_path(m_cr);
    cairo_clip(m_cr);
}

void IGraphics::StrokeRect(const Vireo::CoordRect& r)
{
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.left, r.top, r.width, r.height);
    StrokePath();
}

void IGraphics::FillRoundedRect(const Vireo::CoordRect& r, double rx, double ry)
{
    cairo_new_path(m_cr);
    RoundedRect(m_cr, r, { rx, ry }, { rx, ry }, { rx, ry }, { rx, ry });
    FillPath();
}

// The new pattern belongs to this object until the next gradient is set or the object is
// destroyed. The points are in the user space in force when the gradient is painted.
void IGraphics::SetLinearGradient(const igGradient& g, const Vireo::CoordPoint& a, const Vireo::CoordPoint& b)
{
    ReleaseGradient();
    m_gradient = MakeGradient(cairo_pattern_create_linear(a.x, a.y, b.x, b.y), g);
}

void IGraphics::SetRadialGradient(const igGradient& g, const Vireo::CoordPoint& c, const Vireo::CoordPoint& rim)
{
    ReleaseGradient();
    // The rim point matters only for its distance: centre (50, 50) and rim (80, 90) give a radius
    // of 50.
    double r = std::hypot(rim.x - c.x, rim.y - c.y);
    m_gradient = MakeGradient(cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r), g);
}

// Paints everything within the current clip, so the clip decides the shape.
void IGraphics::PaintGradient()
{
    if (!m_gradient)
        return;
    cairo_set_source(m_cr, m_gradient);
    cairo_paint(m_cr);
}

void IGraphics::FillRectWithGradient(const Vireo::CoordRect& r)
{
    if (!m_gradient)
        return;
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.left, r.top, r.width, r.height);
    cairo_set_source(m_cr, m_gradient);
    cairo_fill(m_cr);
}

// The gradient stays set after the call, replacing an earlier one, and later gradient fills will
// use it.
void IGraphics::FillLinearGradientRoundedRect(const Vireo::CoordRect& r, double rx, double ry, const igGradient& g,
    const Vireo::CoordPoint& start, const Vireo::CoordPoint& end)
{
    SetLinearGradient(g, start, end);
    cairo_new_path(m_cr);
    RoundedRect(m_cr, r, { rx, ry }, { rx, ry }, { rx, ry }, { rx, ry });
    cairo_set_source(m_cr, m_gradient);
    cairo_fill(m_cr);
}

void IGraphics::FillRadialGradientRoundedRect(const Vireo::CoordRect& r, double rx, double ry, const igGradient& g,
    const Vireo::CoordPoint& centre, const Vireo::CoordPoint& rim)
{
    SetRadialGradient(g, centre, rim);
    cairo_new_path(m_cr);
    RoundedRect(m_cr, r, { rx, ry }, { rx, ry }, { rx, ry }, { rx, ry });
    cairo_set_source(m_cr, m_gradient);
    cairo_fill(m_cr);
}

void IGraphics::DrawImage(const IImage& image, const Vireo::CoordRect& r)
{
    int w = image.GetPixelWidth(), h = image.GetPixelHeight();
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0)
        return;
    cairo_save(m_cr);
    // Moves to the corner before scaling, so the offset is not scaled; after both steps one unit
    // is one image pixel. An image 200 wide in a rectangle 100 wide gets a scale of 0.5.
    cairo_translate(m_cr, r.left, r.top);
    cairo_scale(m_cr, r.width / w, r.height / h);
    cairo_set_source_surface(m_cr, image.GetSurface(), 0, 0);
    // The filter belongs to the pattern that the line above creates, so it has to be set after the
    // source.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(m_cr, 0, 0, w, h);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

// Native types are offered only while printing; otherwise the answer is false even for a type that
// could be loaded.
bool IGraphics::CanDrawNativeType(Vireo::QuadChar type) const { return m_printing && NativeImage::CanLoad(type); }

void IGraphics::DrawNativeImage(const NativeImage& image, const Vireo::CoordRect& r) { image.Draw(m_cr, r); }

// Copies src into a cell of its own and repeats that cell over area, with one repeat starting at
// the corner of tile.
void IGraphics::DrawTiledImage(const IImage& image, const Vireo::CoordRect& area, const Vireo::CoordRect& tile,
    const Vireo::CoordRect& src)
{
    if (tile.width <= 0 || tile.height <= 0 || src.width < 1 || src.height < 1)
        return;
    // The source may be wider than the image: the rest of each tile is
    // transparent space.
    cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(src.width)),
        int(std::ceil(src.height)));
    cairo_t* c = cairo_create(cell);
    cairo_set_source_surface(c, image.GetSurface(), -src.left, -src.top);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(cell);
    cairo_matrix_t m;
    // The rounded-up cell size is used, so one whole cell fills one tile: a source width of 10.5
    // makes a cell of 11, and a tile of 22 gives 0.5 cell pixels per unit.
    cairo_matrix_init_scale(&m, std::ceil(src.width) / tile.width, std::ceil(src.height) / tile.height);
    cairo_matrix_translate(&m, -tile.left, -tile.top);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, area.left, area.top, area.width, area.height);
    cairo_set_source(m_cr, p);
    cairo_fill(m_cr);
    // The context and the pattern hold references of their own, so these calls only give up the
    // local ones.
    cairo_pattern_destroy(p);
    cairo_surface_destroy(cell);
}

// Cuts the image into a three by three grid and paints each part into the matching part of the
// box, enlarged by its outsets.
void IGraphics::DrawImagedBox(const ImagedBox& box, const Vireo::CoordRect& r)
{
    if (!box.image)
        return;
    double iw = box.image->GetPixelWidth(), ih = box.image->GetPixelHeight();
    Vireo::CoordRect o { r.left - box.outsetLeft, r.top - box.outsetTop, r.width + box.outsetLeft + box.outsetRight,
        r.height + box.outsetTop + box.outsetBottom };
    // Both rectangles carry four insets here: width is the right inset and height the bottom one,
    // not sizes.
    double sl = box.slice.left, st = box.slice.top, sr = box.slice.width, sb = box.slice.height;
    double dl = box.widths.left, dt = box.widths.top, dr = box.widths.width, db = box.widths.height;
    // Cut positions in image pixels: an image 30 wide with left and right slices of 10 gives 0,
    // 10, 20, 30. The destination positions are built the same way from the border widths.
    double sxs[4] = { 0, sl, iw - sr, iw }, sys[4] = { 0, st, ih - sb, ih };
    double dxs[4] = { o.left, o.left + dl, o.Right() - dr, o.Right() };
    double dys[4] = { o.top, o.top + dt, o.Bottom() - db, o.Bottom() };
    cairo_surface_t* s = box.image->GetSurface();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !box.fill)
                continue;
            Vireo::CoordRect src { sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row] };
            Vireo::CoordRect dst { dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row] };
            // Corners are stretched on both axes, edges repeat only along their length, and the
            // centre may repeat on both.
            PaintRegion(m_cr, s, src, dst, col == 1 ? box.repeatH : 0, row == 1 ? box.repeatV : 0);
        }
    }
}

// Insets the stroked outline by half the line width, so the outer edge of the line meets r. With a
// width of 2 and radius 8, the centre line has radius 7 and the outer edge 8. If the inset leaves
// no area, the fill is drawn without a stroke.
void IGraphics::FillAndStrokeInsideRoundedRect(const Vireo::CoordRect& r, double radius)
{
    const Vireo::CoordSize corner { radius, radius };
    EmitRoundedRectPath(r, corner, corner, corner, corner);
    FillPath();
    const double half = cairo_get_line_width(m_cr) / 2;
    Vireo::CoordRect inside = r;
    inside.Inset(half, half);
    if (inside.IsEmpty())
        return;
    const Vireo::CoordSize innerCorner { std::max(0.0, radius - half), std::max(0.0, radius - half) };
    EmitRoundedRectPath(inside, innerCorner, innerCorner, innerCorner, innerCorner);
    StrokePath();
}
