/*
 * Draws a rounded box in the middle of an observed view, with a progress circle inside. Init ties
 * the overlay to one view by its ID, and each geometry change of that view sets the frame and lays
 * out the box again. DrawView draws from the stored box and percentage: zero or more gives a ring
 * with a growing arc, a negative value a turning arc timed by sMilliseconds.
 */
#include "DesignSurface/ProgressOverlayView.h"

#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits; the drawing code needs only a remainder of the count and not
    // the time itself.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const igColor kOverlayColor { 0, 0, 0, 0.5f };
const igColor kProgressColor { 245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 0.75f };

bool SameRect(const Vireo::CoordRect& a, const Vireo::CoordRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// An arc as a polyline of at most one degree a step, angles in degrees.
void StrokeArc(IGraphics& g, const Vireo::CoordPoint& c, double radius, double from, double to, double width)
{
    // An empty sweep draws nothing, so at 0 percent just the thin ring shows.
    if (radius <= 0 || to <= from)
        return;
    // Rounded up, so a step is never over one degree: a sweep of 90.5 degrees gives 91 steps and
    // 92 points, both ends included.
    int steps = std::max(1, int(std::ceil(to - from)));
    g.BeginPath();
    for (int i = 0; i <= steps; ++i) {
        double a = (from + (to - from) * i / steps) * M_PI / 180;
        Vireo::CoordPoint p { c.x + radius * std::cos(a), c.y + radius * std::sin(a) };
        if (i == 0)
            g.MoveTo(p);
        else
            g.AddLineTo(p);
    }
    g.SetLineWidth(width);
    g.SetStrokeColor(kProgressColor);
    g.StrokePath();
}

}

uint32_t (*ProgressOverlayView::sMilliseconds)() = SteadyMilliseconds;

void ProgressOverlayView::Init(IView& view)
{
    // The ID must be stored first, because the call below ignores a view with another ID.
    m_observed = view.GetViewID();
    OnObservedViewGeometryChange(view);
}

void ProgressOverlayView::OnObservedViewGeometryChange(IView& view)
{
    if (view.GetViewID() != m_observed)
        return;
    SetFrame(view.GetBounds());
    LayoutIfNeeded();
}

void ProgressOverlayView::SetPercentComplete(double percent)
{
    m_percent = percent;
    NeedsDisplayInRect(m_overlay);
}

void ProgressOverlayView::LayoutIfNeeded()
{
    Vireo::CoordRect bounds = GetBounds();
    // Equal bounds leave the box as it is, so the method can be called on each geometry change at
    // little cost.
    if (SameRect(bounds, m_lastBounds))
        return;
    m_lastBounds = bounds;
    double w = kOverlayWidth, h = kOverlayHeight;
    // If either side is too small for the full box, the box becomes a square of the shorter side.
    if (bounds.width < kOverlayWidth || bounds.height < kOverlayHeight)
        w = h = std::min(bounds.width, bounds.height);
    double left = bounds.left + bounds.width / 2 - w / 2;
    double top = bounds.top + bounds.height / 2 - h / 2;
    // Snapped to whole pixels inwards: the box shrinks rather than grows.
    double l = std::ceil(left), t = std::ceil(top);
    // A box 40 wide centred in bounds from 0 to 101 runs from 30.5 to 70.5; it is snapped to 31
    // and 70, so 39 wide.
    double r = std::floor(left + w), b = std::floor(top + h);
    m_overlay = { l, t, std::max(0.0, r - l), std::max(0.0, b - t) };
}

void ProgressOverlayView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const Vireo::CoordRect& box = m_overlay;
    // This keeps the radius below at kMinimumRadius or more, as it is half the height less the
    // inset.
    if (box.height < (kMinimumRadius + kCircleInset) * 2)
        return;
    g.SaveState();
    g.SetFillColor(kOverlayColor);
    g.FillRoundedRect(box, kCornerRadius, kCornerRadius);
    Vireo::CoordPoint c { box.left + box.width / 2, box.top + box.height / 2 };
    double r = box.height / 2 - kCircleInset;
    if (m_percent >= 0) {
        StrokeArc(g, c, r + 2, kStartAngle, kStartAngle + 360, 1);
        // Values over 100 stop at the full circle; 25 percent sweeps 90 degrees from kStartAngle.
        StrokeArc(g, c, r, kStartAngle, kStartAngle + std::min(m_percent, 100.0) / 100 * 360, 4);
    } else {
        // The arc of 300 degrees turns once in 1500 ms: 375 ms into a turn it starts at 90
        // degrees.
        double t = double(sMilliseconds() % 1500) / 1500;
        StrokeArc(g, c, r, t * 360, t * 360 + 300, 4);
    }
    g.RestoreState();
}
