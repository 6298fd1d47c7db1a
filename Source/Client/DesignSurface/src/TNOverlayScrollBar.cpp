/*
 * A scroll bar that shows itself when its value, proportion or pointer state changes, then waits
 * and fades out. Two one-at-a-time timers drive this: the visibility timer runs the wait and, when
 * it ends, starts a chain of fade timers that lower m_alpha step by step. Any new activity goes
 * through StopTimers, which cancels both and restores full opacity. The bar draws and takes hits
 * only in a narrow strip at the edge of its bounds.
 */
#include "DesignSurface/TNOverlayScrollBar.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

using Vireo::CoordRect;

TNOverlayScrollBar::TNOverlayScrollBar(LayoutObjectView* owner, Vireo::TNWindowModel* window)
    : TNScrollBar(owner, window)
{
}

TNOverlayScrollBar::~TNOverlayScrollBar() { StopTimers(); }

void TNOverlayScrollBar::Init()
{
    TNScrollBar::Init();
    PulseVisibilityTimer(false);
}

void TNOverlayScrollBar::SetValue(double value)
{
    TNScrollBar::SetValue(value);
    PulseVisibilityTimer(false);
}

void TNOverlayScrollBar::SetKnobProportion(double proportion)
{
    TNScrollBar::SetKnobProportion(proportion);
    PulseVisibilityTimer(false);
}

// Zero stands for no timer, so the IDs are cleared after release to keep them from being released
// twice or matched in OnTimer. Resetting m_alpha here makes a half-faded bar opaque again.
void TNOverlayScrollBar::StopTimers()
{
    if (m_visibilityTimer)
        ReleaseTimer(m_visibilityTimer);
    if (m_fadeTimer)
        ReleaseTimer(m_fadeTimer);
    m_visibilityTimer = 0;
    m_fadeTimer = 0;
    m_alpha = 1.0f;
}

void TNOverlayScrollBar::PulseVisibilityTimer(bool force)
{
    StopTimers();
    m_visibilityTimer = AcquireTimer(kVisibleSeconds);
    // A bar that is already visible only has its wait started over, unless force is set.
    if (m_visible && !force)
        return;
    m_visible = true;
    NeedsDisplay();
}

void TNOverlayScrollBar::RestartVisibility()
{
    StopTimers();
    m_visibilityTimer = AcquireTimer(kVisibleSeconds);
    m_visible = true;
    NeedsDisplay();
}

void TNOverlayScrollBar::OnMouseEnter(const IMouseEnterEvent*)
{
    if (!IsEnabled())
        return;
    m_pointerInside = true;
    RestartVisibility();
}

void TNOverlayScrollBar::OnMouseLeave(const IMouseLeaveEvent*)
{
    // Cleared even on a disabled bar; otherwise one disabled under the pointer would go on
    // counting it as inside and never fade.
    m_pointerInside = false;
    if (IsEnabled())
        RestartVisibility();
}

void TNOverlayScrollBar::OnEndMouseTracking()
{
    TNScrollBar::OnEndMouseTracking();
    // Needed because OnTimer starts no fade during tracking; this starts the wait again once the
    // drag is over.
    RestartVisibility();
}

void TNOverlayScrollBar::OnTimer(uint64_t timerID)
{
    if (timerID != 0 && timerID == m_visibilityTimer) {
        StopTimers();
        // With the pointer inside or a drag under way, no timer is left running and the bar stays
        // until OnMouseLeave or OnEndMouseTracking restarts the wait.
        if (!m_pointerInside && !IsTracking())
            m_fadeTimer = AcquireTimer(kFadeSeconds);
        return;
    }
    if (timerID != 0 && timerID == m_fadeTimer) {
        ReleaseTimer(m_fadeTimer);
        m_fadeTimer = 0;
        // From 1 the steps give about 0.7, 0.4, 0.1 and -0.2, so the fourth one hides the bar.
        // Each step but the last starts the timer for the next.
        m_alpha -= 0.3f;
        if (m_alpha <= 0.0001f)
            m_visible = false;
        else
            m_fadeTimer = AcquireTimer(kFadeSeconds);
        NeedsDisplay();
        return;
    }
    TNScrollBar::OnTimer(timerID);
}

// The part of the bounds in use: the right edge of a vertical bar or the bottom edge of a
// horizontal one, at most kStrip thick. Narrower bounds are used whole.
CoordRect TNOverlayScrollBar::Strip() const
{
    const CoordRect b = GetBounds();
    if (IsVertical())
        return b.width <= kStrip ? b : CoordRect { b.Right() - kStrip, b.top, kStrip, b.height };
    return b.height <= kStrip ? b : CoordRect { b.left, b.Bottom() - kStrip, b.width, kStrip };
}

bool TNOverlayScrollBar::HitTest(const Vireo::CoordPoint& point) const
{
    if (!IsEnabled() || !IsInsideVisibleBounds(point))
        return false;
    const CoordRect strip = Strip();
    // The right and bottom edges are outside, so a point exactly on strip.Right() does not hit.
    return point.x >= strip.left && point.x < strip.Right() && point.y >= strip.top && point.y < strip.Bottom();
}

void TNOverlayScrollBar::DrawView(IGraphics& g, const CoordRect&)
{
    bool emphasised = false;
    // Under the pointer the bar is drawn emphasised even if hidden. Otherwise it is emphasised
    // only during a drag, and a hidden bar that is not being dragged draws nothing.
    if (m_pointerInside)
        emphasised = true;
    else if (m_visible || IsTracking())
        emphasised = IsTracking();
    else
        return;
    const CoordRect b = GetBounds();
    const CoordRect strip = Strip();
    const double p = GetProportionalView();
    const bool vertical = IsVertical();
    // The track is drawn only behind an emphasised bar, and only when part of the content is out
    // of view.
    if (!b.IsEmpty() && emphasised && p > 0 && p < 1) {
        g.SaveState();
        g.SetFillColor({ 0.9f, 0.9f, 0.9f, m_alpha * 0.5f });
        g.FillRect(strip);
        cairo_set_antialias(g.GetCairoContext(), CAIRO_ANTIALIAS_NONE);
        g.SetLineWidth(0.5);
        g.SetStrokeColor({ 0.6f, 0.6f, 0.6f, m_alpha });
        if (vertical)
            g.StrokeLine({ strip.left, strip.top }, { strip.left, strip.Bottom() });
        else
            g.StrokeLine({ strip.left, strip.top }, { strip.Right(), strip.top });
        g.RestoreState();
    }
    const CoordRect& thumb = GetPartRect(kThumb);
    if (thumb.IsEmpty())
        return;
    const double across = vertical ? strip.width : strip.height;
    // A strip 15 across gets a thumb 8 thick at offset (15 - 8) / 2 + 0.5 = 4; one 8 across gets a
    // thumb 6 thick at offset 1.5.
    const double thickness = across > 10 ? 8 : across - 2;
    const double offset = (across - thickness) / 2 + 0.5;
    // The thumb keeps its position and length along the bar; only its place and size across the
    // bar are replaced.
    CoordRect r = thumb;
    if (vertical) {
        r.left = strip.left + offset;
        r.width = thickness;
    } else {
        r.top = strip.top + offset;
        r.height = thickness;
    }
    g.SaveState();
    // The fade multiplies with the emphasis, so an idle thumb starts at 0.6 opacity and drops from
    // there.
    g.SetFillColor({ 0.6f, 0.6f, 0.6f, m_alpha * (emphasised ? 1.0f : 0.6f) });
    g.SetStrokeColor({ 1, 1, 1, 0.6f });
    g.SetLineWidth(1);
    g.FillAndStrokeInsideRoundedRect(r, thickness / 2);
    g.RestoreState();
}
