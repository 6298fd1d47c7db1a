/*
 * Draws the alignment, size-match and spacing guides that a source object supplies, and has them
 * cleared after a delay. Each paint asks the source for its current guides, so the layer keeps
 * none itself; without a source it draws nothing. Coordinates are snapped to device pixels and the
 * line width follows the scale, which keeps the lines one pixel thin when the view is zoomed. When
 * the timer fires, the layer tells the source to drop the guides.
 */
#include "layoutmode/DynamicGuideLayer.h"

#include "layoutmode/IDynamicGuideLayerSource.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <cmath>

using Vireo::Coord;
using Vireo::CoordPoint;

const igColor DynamicGuideLayer::kDynamicGuideColor { 0.1176f, 0.2196f, 0.9647f, 1.0f };

namespace {

constexpr Coord kTick = 8, kArrowLength = 7, kArrowSpread = 2, kShortestWithArrows = 14;
constexpr Coord kMarkHalf = 8, kMarkGap = 12;

// The centre of the device pixel nearest v.
Coord SnapPointToPixelSweetSpot(Coord v, double s) { return (std::round(v * s) + 0.5) / s; }
// At scale 2, 10.3 becomes (21 + 0.5) / 2 = 10.75; at scale 1 it becomes 10.5. The added half
// centres a thin line on one row of pixels, where a whole number would straddle two.
CoordPoint SnapPointToPixelSweetSpot(const CoordPoint& p, double s) { return { SnapPointToPixelSweetSpot(p.x, s), SnapPointToPixelSweetSpot(p.y, s) }; }

// A line along one axis, broken around each mark: a 16-unit piece with a
// 4-unit gap on either side.
void StrokeWithMarks(IGraphics& g, const DynamicGuide& guide, bool alongX, double s)
{
    const Coord across = SnapPointToPixelSweetSpot(alongX ? guide.start.y : guide.start.x, s);
    auto at = [&](Coord v) { return alongX ? CoordPoint { v, across } : CoordPoint { across, v }; };
    auto piece = [&](Coord from, Coord to) {
        // Pieces without length are dropped, which covers a mark close to the start or two marks
        // close together.
        if (to > from)
            g.StrokeLine(at(from), at(to));
    };
    const Coord end = alongX ? guide.end.x : guide.end.y;
    Coord walk = alongX ? guide.start.x : guide.start.y;
    for (Coord m : guide.marks) {
        // For a line from 0 to 100 with a mark at 50 the pieces are 0 to 38, 42 to 58 and 62 to
        // 100. The walk goes forward, so the marks are expected in ascending order.
        piece(walk, m - kMarkGap);
        piece(m - kMarkHalf, std::min(m + kMarkHalf, end));
        walk = std::min(m + kMarkGap, end);
    }
    piece(walk, end);
}

void Arrows(IGraphics& g, const CoordPoint& a, const CoordPoint& b, bool alongX)
{
    const float length = alongX ? std::fabs(float(b.x) - float(a.x)) : std::fabs(float(b.y) - float(a.y));
    // Two heads of 7 units fill 14, so a line of 14 or less gets none.
    if (!(length > float(kShortestWithArrows)))
        return;
    for (int side : { -1, 1 }) {
        const Coord spread = side * kArrowSpread;
        if (alongX) {
            g.StrokeLine({ a.x + kArrowLength, a.y + spread }, a);
            g.StrokeLine({ b.x - kArrowLength, b.y + spread }, b);
        } else {
            g.StrokeLine({ a.x + spread, a.y + kArrowLength }, a);
            g.StrokeLine({ b.x + spread, b.y - kArrowLength }, b);
        }
    }
}

}

DynamicGuideLayer::~DynamicGuideLayer()
{
    if (m_timer)
        ReleaseTimer(m_timer);
}

void DynamicGuideLayer::Init(IDynamicGuideLayerSource* source)
{
    m_source = source;
    if (m_timer)
        ReleaseTimer(m_timer);
    m_timer = 0;
}

void DynamicGuideLayer::StartAutoClearTimer()
{
    if (m_timer)
        ReleaseTimer(m_timer);
    m_timer = AcquireTimer(kAutoClearSeconds);
}

void DynamicGuideLayer::OnTimer(uint64_t timerID)
{
    // A timer that was released or replaced in the meantime is ignored; only the latest one clears
    // the guides.
    if (!m_source || timerID != m_timer || !m_timer)
        return;
    // The timer is let go before the source is called, so each start clears the guides once.
    ReleaseTimer(m_timer);
    m_timer = 0;
    m_source->ClearDynamicGuides(true, true);
}

void DynamicGuideLayer::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    if (!m_source)
        return;
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_DEFAULT);
    const std::vector<DynamicGuide> guides = m_source->GetDynamicGuides();
    for (const DynamicGuide& guide : guides)
        DrawDynamicGuide(graphics, guide);
}

void DynamicGuideLayer::DrawDynamicGuide(IGraphics& g, const DynamicGuide& guide)
{
    // This test relies on the order of the type's enumerators; a type outside the range is not
    // drawn.
    if (guide.type < DynamicGuide::kHorizontalAlign || guide.type > DynamicGuide::kVerticalSpacing)
        return;
    g.SetStrokeColor(kDynamicGuideColor);
    double sx = 1, sy = 1;
    g.GetCurrentScale(sx, sy);
    const double s = sx > 0 ? sx : 1;
    g.SetLineWidth(sx > 0 ? 1 / sx : 1);
    switch (guide.type) {
    case DynamicGuide::kHorizontalAlign:
        StrokeWithMarks(g, guide, true, s);
        return;
    case DynamicGuide::kVerticalAlign:
        StrokeWithMarks(g, guide, false, s);
        return;
    default:
        break;
    }
    const bool alongX = guide.type == DynamicGuide::kWidthMatch || guide.type == DynamicGuide::kHorizontalSpacing;
    const CoordPoint a = SnapPointToPixelSweetSpot(guide.start, s), b = SnapPointToPixelSweetSpot(guide.end, s);
    if (guide.type == DynamicGuide::kWidthMatch || guide.type == DynamicGuide::kHeightMatch) {
        for (const CoordPoint& p : { a, b })
            if (alongX)
                g.StrokeLine({ p.x, p.y - kTick }, { p.x, p.y + kTick });
            else
                g.StrokeLine({ p.x - kTick, p.y }, { p.x + kTick, p.y });
    } else {
        // Each anchor is joined to its end of the measuring line, and the joining line runs 8
        // units past that end.
        const CoordPoint a1 = SnapPointToPixelSweetSpot(guide.anchor1, s), a2 = SnapPointToPixelSweetSpot(guide.anchor2, s);
        if (alongX) {
            g.StrokeLine(a1, { a.x, a.y + kTick });
            g.StrokeLine(a2, { b.x, b.y + kTick });
        } else {
            g.StrokeLine(a1, { a.x + kTick, a.y });
            g.StrokeLine(a2, { b.x + kTick, b.y });
        }
    }
    g.StrokeLine(a, b);
    Arrows(g, a, b, alongX);
}
