/*
 * Draws a grid of major and minor lines and snaps points and rectangles to it. UpdateView must run
 * first, or Init at least, as drawing and snapping both work from the spacing and steps stored
 * there. UpdateView also fits the frame to the parent and sets the visibility. Snapping treats the
 * two axes separately and works in float.
 */
#include "docwindow/GridView.h"

#include "Lattice/IGraphics.h"
#include "Trellis/TNWindowModel.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

using Vireo::CoordPoint;
using Vireo::CoordRect;

const igColor GridView::kMajorGridColor { 0.58f, 0.58f, 0.58f, 1.0f };
const igColor GridView::kMinorGridColor { 0.914f, 0.914f, 0.914f, 1.0f };

namespace {

struct Neighbours {
    float lower, upper;
};

// The grid lines on either side of a position; one on a line counts as
// between its neighbours.
Neighbours Around(float p, float u)
{
    float lower = std::floor(p / u) * u;
    if (lower == p)
        lower = p - u;
    float upper = std::ceil(p / u) * u;
    if (upper == p)
        upper = p + u;
    return { lower, upper };
}

// Takes the nearer line: with a unit of 10, 13 goes to 10 and 18 to 20.
float SnapAxis(float p, float offset, float u)
{
    const Neighbours n = Around(p, u);
    const float d1 = std::abs(n.lower - p), d2 = std::abs(n.upper - p);
    if (d2 > d1)
        return n.lower;
    if (d1 > d2)
        return n.upper;
    // Equal distances of a whole unit mean that p is on a line already and stays. Equal distances
    // otherwise mean the midpoint, which goes back against the movement: 15 becomes 10 for a
    // positive offset and 20 for a negative one.
    if (d1 == u || d2 == u)
        return p;
    return offset >= 0 ? n.lower : n.upper;
}

// How far to move a span (its two edges) so that, moving in the offset's
// direction, the edge nearer the next line lands on it.
float Correction(float first, float second, float offset, float u)
{
    if (offset == 0)
        return 0;
    // With a unit of 10 and edges at 3 and 18, moving up offers 7 and 2 and takes 2; moving down
    // offers -3 and -8 and takes -3. An edge on a line has a whole unit to go.
    const Neighbours a = Around(first, u), b = Around(second, u);
    if (offset < 0)
        return std::max(a.lower - first, b.lower - second);
    return std::min(a.upper - first, b.upper - second);
}

}

double ScaleToTopMostView(const IView& view)
{
    const Vireo::Coord3x3Matrix m = view.GetLocalToRootMatrix();
    // The length of the transformed x axis, which stays right under rotation. A zero length gives
    // 1, so that DrawView can divide by the result.
    const double s = std::hypot(m.a, m.b);
    return s > 0 ? s : 1.0;
}

void GridView::Init(int32_t majorSpacing, uint16_t minorSteps)
{
    m_majorSpacing = float(majorSpacing);
    m_minorSteps = minorSteps;
}

float GridView::GetGridUnit() const
{
    // A spacing of 72 in 8 steps gives 9. Spacing below 1 counts as 1 and zero steps as one, so
    // the unit is always positive and can be divided by.
    return std::max(1.0f, m_majorSpacing) / float(m_minorSteps ? m_minorSteps : 1);
}

void GridView::UpdateView(const Vireo::TNWindowModel& window)
{
    Init(window.GetMajorGridSpacing(), window.GetMinorGridSteps());
    double width = 0, height = 0;
    CalcGridViewSize(window, width, height);
    SetFrame({ 0, 0, width, height });
    SetVisible(window.HasGridFlag(1));
    NeedsDisplay();
}

void GridView::CalcGridViewSize(const Vireo::TNWindowModel&, double& width, double& height) const
{
    const CoordRect parent = GetParent() ? GetParent()->GetBounds() : CoordRect {};
    width = parent.width;
    height = parent.height;
}

bool GridView::SnapPoint(const CoordPoint& point, const CoordPoint& offset, CoordPoint& out) const
{
    const float u = GetGridUnit();
    out = { SnapAxis(float(point.x + offset.x), float(offset.x), u), SnapAxis(float(point.y + offset.y), float(offset.y), u) };
    return true;
}

// Moves by whole units first, then by what brings an edge onto a line. With a unit of 10, left 3,
// width 15 and offset 14, the rectangle moves by 10 to 13..28, the correction is 2, and it ends at
// 15..30. The size does not change.
bool GridView::SnapRect(const CoordRect& rect, const CoordPoint& offset, CoordRect& out) const
{
    const float u = GetGridUnit();
    auto whole = [u](double o) {
        // Flooring the absolute value rounds towards zero in both directions: 14 gives 10 and -14
        // gives -10.
        const float q = std::floor(float(std::abs(o)) / u) * u;
        return o > 0 ? q : -q;
    };
    out = rect;
    out.Offset(whole(offset.x), whole(offset.y));
    const float dx = Correction(float(out.left), float(out.Right()), float(offset.x), u);
    const float dy = Correction(float(out.top), float(out.Bottom()), float(offset.y), u);
    // A small move must at least cover the correction: with a unit of 10 and a correction of 2, an
    // offset of 1 leaves the edge alone and one of 2 snaps it.
    if (std::abs(offset.x) > u / 2 || std::abs(offset.x) >= std::abs(dx))
        out.left += dx;
    if (std::abs(offset.y) > u / 2 || std::abs(offset.y) >= std::abs(dy))
        out.top += dy;
    return true;
}

void GridView::DrawView(IGraphics& g, const CoordRect& dirty)
{
    const CoordRect r = dirty.Intersect(GetBounds());
    if (r.IsEmpty())
        return;
    g.SaveState();
    cairo_set_antialias(g.GetCairoContext(), CAIRO_ANTIALIAS_NONE);
    // Dividing by the scale keeps the lines equally thin at any zoom: at scale 2 the width is
    // 0.25.
    g.SetLineWidth(0.5 / ScaleToTopMostView(*this));
    const float major = std::max(1.0f, m_majorSpacing);
    // Rounding outwards covers the dirty area: 150 to 290 with a spacing of 72 gives columns 2 to
    // 5.
    const int c0 = int(std::floor(float(r.left) / major)), c1 = int(std::ceil(float(r.Right()) / major));
    const int r0 = int(std::floor(float(r.top) / major)), r1 = int(std::ceil(float(r.Bottom()) / major));
    const int n = m_minorSteps ? m_minorSteps : 1;
    const float minor = major / float(n);
    auto horizontal = [&](float y) { g.StrokeLine({ r.left, y }, { r.Right(), y }); };
    auto vertical = [&](float x) { g.StrokeLine({ x, r.top }, { x, r.Bottom() }); };
    // Minor lines go first, so the major ones lie on top where they cross. k starts at 1 because
    // step 0 is a major line, and with a single step there are no minor lines.
    g.SetStrokeColor(kMinorGridColor);
    for (int row = r0; row < r1; ++row)
        for (int k = 1; k < n; ++k)
            horizontal(major * float(row) + float(k) * minor);
    for (int col = c0; col < c1; ++col)
        for (int k = 1; k < n; ++k)
            vertical(major * float(col) + float(k) * minor);
    g.SetStrokeColor(kMajorGridColor);
    for (int row = r0; row <= r1; ++row)
        horizontal(major * float(row));
    for (int col = c0; col <= c1; ++col)
        vertical(major * float(col));
    g.RestoreState();
}
