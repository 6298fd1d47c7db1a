/*
 * Draws the path segments through IGraphics and measures them on the way. The renderer state
 * carries what one segment leaves for the next: the current point, the start of the subpath, the
 * last control point and the kind of the previous curve. Quadratic curves and arcs are turned into
 * cubics, so one bounding box routine serves the three curve kinds. Segments must run in path
 * order, and the box is updated before the current point moves, because that point is the start of
 * the piece being measured.
 */
#include "DesignSurface/SVGPathSeg.h"

#include "SVGImageRendererState.h"
#include "Lattice/IGraphics.h"

#include <algorithm>
#include <cmath>

using Vireo::CoordPoint;
using Vireo::CoordRect;

namespace {

// The points may come in either order; width and height are never negative.
CoordRect RectFromPoints(CoordPoint a, CoordPoint b)
{
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y) };
}

// The Bernstein form of a cubic in one coordinate: t = 0 gives p0 and t = 1 gives p3.
double ValueAtPoint(double p0, double p1, double p2, double p3, double t)
{
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Parameters in [0, 1] where the derivative of one coordinate is zero.
void QuadraticLocalExtrema(double p0, double p1, double p2, double p3, std::vector<double>& ts)
{
    // The derivative is a * t * t + b * t + c. For 0, 1, 1, 0 these are 0, -6 and 3, so the
    // turning point is at t = 0.5, where the curve reaches 0.75.
    double a = 3 * (-p0 + 3 * p1 - 3 * p2 + p3), b = 6 * (p0 - 2 * p1 + p2), c = 3 * (p1 - p0);
    auto add = [&](double t) {
        if (t >= 0 && t <= 1)
            ts.push_back(t);
    };
    // With a near zero the quadratic formula would divide by almost nothing, so the equation is
    // solved as a line. If b vanishes too, the end points are enough.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            add(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    // Without a real root the coordinate runs one way only, and its extremes are the end points.
    if (disc < 0)
        return;
    double s = std::sqrt(disc);
    add((-b + s) / (2 * a));
    add((-b - s) / (2 * a));
}

// Leaves the control point and the curve flags to the callers, since DrawQuadratic must record
// something other than DrawCubic.
void AddCubic(IGraphics& g, SVGImageRendererState& st, CoordPoint c1, CoordPoint c2, CoordPoint end)
{
    SVG_UpdateBoundingBox(st, SVG_CubicBezierBoundingBox(st.currentPoint, c1, c2, end));
    g.AddCurveTo(c1, c2, end);
    st.currentPoint = end;
}

void DrawQuadratic(IGraphics& g, SVGImageRendererState& st, CoordPoint q, CoordPoint end)
{
    // Exact degree elevation: the cubic's controls lie two thirds of the
    // way from each end point to the quadratic's control point.
    CoordPoint p0 = st.currentPoint;
    // From (0, 0) to (6, 0) with control (3, 3), the cubic's controls are (2, 2) and (4, 2).
    CoordPoint c1 { p0.x + 2.0 / 3 * (q.x - p0.x), p0.y + 2.0 / 3 * (q.y - p0.y) };
    CoordPoint c2 { end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y) };
    AddCubic(g, st, c1, c2, end);
    // The quadratic's own control point is kept, not c2, because a following smooth quadratic
    // reflects this one.
    st.lastControlPoint = q;
    st.previousWasQuadratic = true;
    st.previousWasCubic = false;
}

void DrawCubic(IGraphics& g, SVGImageRendererState& st, CoordPoint c1, CoordPoint c2, CoordPoint end)
{
    AddCubic(g, st, c1, c2, end);
    st.lastControlPoint = c2;
    st.previousWasCubic = true;
    st.previousWasQuadratic = false;
}

// Clears both curve flags, so a smooth curve after a line has no control point to reflect.
void DrawLine(IGraphics& g, SVGImageRendererState& st, CoordPoint end)
{
    SVG_UpdateBoundingBox(st, RectFromPoints(st.currentPoint, end));
    g.AddLineTo(end);
    st.currentPoint = end;
    st.previousWasCubic = st.previousWasQuadratic = false;
}

// Mirrors the last control point through the current point: (8, 6) seen from (10, 10) gives (12,
// 14). If the previous segment was not a curve of the same kind, the current point itself serves
// as the control.
CoordPoint Reflect(const SVGImageRendererState& st, bool ofCubic)
{
    bool reflect = ofCubic ? st.previousWasCubic : st.previousWasQuadratic;
    if (!reflect)
        return st.currentPoint;
    return { 2 * st.currentPoint.x - st.lastControlPoint.x, 2 * st.currentPoint.y - st.lastControlPoint.y };
}

}

CoordRect SVG_CubicBezierBoundingBox(CoordPoint p0, CoordPoint p1, CoordPoint p2, CoordPoint p3)
{
    // Starting with 0 and 1 puts the end points in the box. The box is tight: it follows the
    // curve, not the control points.
    std::vector<double> ts { 0, 1 };
    QuadraticLocalExtrema(p0.x, p1.x, p2.x, p3.x, ts);
    QuadraticLocalExtrema(p0.y, p1.y, p2.y, p3.y, ts);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (double t : ts) {
        double x = ValueAtPoint(p0.x, p1.x, p2.x, p3.x, t), y = ValueAtPoint(p0.y, p1.y, p2.y, p3.y, t);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

void SVG_UpdateBoundingBox(SVGImageRendererState& st, CoordRect r)
{
    // A negative size is turned round: left 10 with width -4 becomes left 6 with width 4.
    if (r.width < 0) {
        r.left += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.top += r.height;
        r.height = -r.height;
    }
    // The first rectangle replaces the box instead of being joined with it.
    if (st.boundingBoxEmpty) {
        st.boundingBox = r;
        st.boundingBoxEmpty = false;
        return;
    }
    CoordRect& b = st.boundingBox;
    double l = std::min(b.left, r.left), t = std::min(b.top, r.top);
    double rr = std::max(b.Right(), r.Right()), bb = std::max(b.Bottom(), r.Bottom());
    b = { l, t, rr - l, bb - t };
}

// Splits a sweep into pieces of at most 90 degrees: 90 gives 1, 200 gives 3 and 0 gives none.
int SVG_ArcPieceCount(double sweepDegrees)
{
    // Coordinates beyond float's range give no sweep: nothing to draw.
    if (!std::isfinite(sweepDegrees))
        return 0;
    return int(std::ceil(std::fabs(sweepDegrees) / 90));
}

// Relative points are offsets from the current point, so this must be called before the segment
// moves it. The curve segments resolve their points as arguments, before the drawing function
// runs.
CoordPoint SVGPathSeg::Abs(const SVGImageRendererState& st, CoordPoint p) const
{
    if (!IsRelative())
        return p;
    return { p.x + st.currentPoint.x, p.y + st.currentPoint.y };
}

void SVGPathSegClosePath::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    g.ClosePath();
    st.previousWasCubic = st.previousWasQuadratic = false;
    // A relative segment after the close counts from the start of the subpath.
    st.currentPoint = st.subpathStart;
}

void SVGPathSegMoveTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    // Abs reads the old current point before the assignment replaces it. A move does not grow the
    // bounding box; only drawn pieces do.
    st.currentPoint = st.subpathStart = Abs(st, point);
    g.MoveTo(st.currentPoint);
    st.previousWasCubic = st.previousWasQuadratic = false;
}

void SVGPathSegLineTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const { DrawLine(g, st, Abs(st, point)); }

void SVGPathSegAxleLineTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    bool horizontal = GetType() == kHorizontalAbs || GetType() == kHorizontalRel;
    CoordPoint end = st.currentPoint;
    // The reference picks the one coordinate that changes: a relative horizontal 5 from (10, 20)
    // ends at (15, 20).
    double& c = horizontal ? end.x : end.y;
    c = IsRelative() ? c + coordinate : coordinate;
    DrawLine(g, st, end);
}

void SVGPathSegCubicCurveTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    DrawCubic(g, st, Abs(st, c1), Abs(st, c2), Abs(st, end));
}

void SVGPathSegSmoothCubicCurveTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    // The reflected point is already absolute and must not go through Abs.
    DrawCubic(g, st, Reflect(st, true), Abs(st, c2), Abs(st, end));
}

void SVGPathSegQuadraticCurveTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    DrawQuadratic(g, st, Abs(st, control), Abs(st, end));
}

void SVGPathSegSmoothQuadraticCurveTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    DrawQuadratic(g, st, Reflect(st, false), Abs(st, end));
}

// Converts the arc from its end points to a centre, a start angle and a sweep, then draws it as
// cubics. From (0, 0) to (10, 0) with both radii 5, no rotation and only the sweep flag set, the
// centre is (5, 0) and the sweep is half a turn.
void SVGPathSegEllipticArcTo::RenderPathSeg(IGraphics& g, SVGImageRendererState& st) const
{
    CoordPoint p0 = st.currentPoint, p1 = Abs(st, end);
    // Cleared before the early returns, so that they leave no curve to reflect either.
    st.previousWasCubic = st.previousWasQuadratic = false;
    if (p0 == p1) {
        st.currentPoint = p1;
        return;
    }
    float rx = std::fabs(float(radii.x)), ry = std::fabs(float(radii.y));
    // An ellipse without one of its radii is flat, so the arc becomes a straight line.
    if (rx == 0 || ry == 0) {
        DrawLine(g, st, p1);
        return;
    }
    float phi = float(rotation * M_PI / 180), cs = std::cos(phi), sn = std::sin(phi);
    // Half the distance between the end points, turned into the ellipse's own axes on the next
    // line.
    float dx = float(p0.x - p1.x) / 2, dy = float(p0.y - p1.y) / 2;
    float x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    float lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // The radii are too small to span the end points, so they grow by the same factor. With end
    // points 20 apart and radii 5, lambda is 100 / 25 = 4 and the radii become 10.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    float num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    float den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can make the quotient slightly negative; the lower bound of 0 keeps it from the
    // square root.
    float coef = den == 0 ? 0 : std::sqrt(std::max(0.f, num / den));
    // Two ellipses pass through the end points, and the sign chooses the centre that suits the two
    // flags.
    if (largeArc == sweep)
        coef = -coef;
    float cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    // Turns the centre back from the ellipse's axes and adds the midpoint of the end points.
    float cx = cs * cxp - sn * cyp + float(p0.x + p1.x) / 2, cy = sn * cxp + cs * cyp + float(p0.y + p1.y) / 2;
    auto angle = [](float ux, float uy, float vx, float vy) {
        // The signed angle from u to v in degrees, between -180 and 180.
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) * 180.f / float(M_PI);
    };
    float ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry, vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    float start = angle(1, 0, ux, uy), delta = angle(ux, uy, vx, vy);
    // The sweep flag decides the direction: -90 becomes 270 when it is set, and 90 becomes -270
    // when it is not.
    if (!sweep && delta > 0)
        delta -= 360;
    else if (sweep && delta < 0)
        delta += 360;
    start = std::fmod(start, 360.f);
    delta = std::fmod(delta, 360.f);
    int n = SVG_ArcPieceCount(delta);
    // Covers a sweep that is not finite as well, and keeps the division by n below from meeting
    // zero.
    if (n == 0) {
        st.currentPoint = p1;
        return;
    }
    // k is the length of the control arms on a unit circle, 4 / 3 * tan(d / 4) written another
    // way. For 90 degrees it is about 0.552, and it takes the sign of d.
    float d = delta / float(n) * float(M_PI) / 180, k = 4.f / 3 * std::sin(d / 2) / (1 + std::cos(d / 2));
    // Maps a point of the unit circle to the ellipse by scaling, rotating and shifting it to the
    // centre.
    auto map = [&](float ex, float ey) {
        float x = ex * rx, y = ey * ry;
        return CoordPoint { cs * x - sn * y + cx, sn * x + cs * y + cy };
    };
    float a = start * float(M_PI) / 180;
    for (int i = 0; i < n; ++i) {
        float a2 = a + d;
        // The controls lie on the tangents at the two ends of the piece, which makes neighbouring
        // pieces join smoothly.
        CoordPoint c1 = map(std::cos(a) - k * std::sin(a), std::sin(a) + k * std::cos(a));
        CoordPoint c2 = map(std::cos(a2) + k * std::sin(a2), std::sin(a2) - k * std::cos(a2));
        // The last piece ends exactly on p1, so float rounding leaves no gap before the next
        // segment.
        CoordPoint e = i == n - 1 ? p1 : map(std::cos(a2), std::sin(a2));
        SVG_UpdateBoundingBox(st, SVG_CubicBezierBoundingBox(st.currentPoint, c1, c2, e));
        g.AddCurveTo(c1, c2, e);
        st.currentPoint = e;
        a = a2;
    }
    st.currentPoint = p1;
}
