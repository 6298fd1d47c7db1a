/*
 * Gives a scroll bar an overlay look in which only the thumb shows until the pointer enters, and
 * passes scrolling on to a target. Two flags drive it: whether the pointer is inside and whether
 * the track is shown. The track goes away only once the pointer has left and no drag is running,
 * and the target is told when hovering shows or hides it.
 */
#include "DesignSurface/OverlayScrollBar.h"

#include "Lattice/IGraphics.h"

#include <cairo.h>

using Vireo::CoordRect;

namespace {

constexpr Vireo::Coord kMinimumThumb = 20;

}

void OverlayScrollBar::Init(bool vertical)
{
    ScrollBar::Init();
    SetVertical(vertical);
    SetMinimumThumbLength(kMinimumThumb);
    AddActionCallback([this](int32_t part) { OnScrolled(part); });
}

void OverlayScrollBar::OnScrolled(int32_t part)
{
    if (!m_target)
        return;
    m_target->Scroll(*this, part >= kEndArrow && part <= kThumb ? part - 1 : 4);
}

void OverlayScrollBar::SetKnobProportion(double proportion)
{
    ScrollBar::SetKnobProportion(proportion);
    // With everything in view there is nothing to scroll. Written as a negation so that a NaN
    // proportion disables the bar as well.
    SetDisabled(!(proportion < 1));
}

void OverlayScrollBar::SetVisible(bool visible)
{
    // A bar that is hidden while hovered comes back without its track.
    if (!visible)
        m_trackShown = false;
    IView::SetVisible(visible);
}

void OverlayScrollBar::OnMouseEnter(const IMouseEnterEvent*)
{
    if (GetScrollerStyle() != kScrollerStyleOverlay)
        return;
    m_pointerInside = true;
    m_trackShown = true;
    NeedsDisplay();
    if (m_target)
        m_target->ScrollerTrackShown(*this);
}

void OverlayScrollBar::OnMouseLeave(const IMouseLeaveEvent*)
{
    if (GetScrollerStyle() != kScrollerStyleOverlay)
        return;
    m_pointerInside = false;
    // During a drag the pointer may stray off the bar; the track then stays until
    // OnEndMouseTracking.
    if (!IsTracking())
        HideTrackIfNeeded();
}

void OverlayScrollBar::OnEndMouseTracking()
{
    ScrollBar::OnEndMouseTracking();
    HideTrackIfNeeded();
}

void OverlayScrollBar::HideTrackIfNeeded()
{
    if (!m_trackShown || m_pointerInside)
        return;
    m_trackShown = false;
    NeedsDisplay();
    if (m_target)
        m_target->ScrollerTrackHidden(*this);
}

void OverlayScrollBar::DrawView(IGraphics& g, const CoordRect&)
{
    const CoordRect b = GetBounds();
    const bool vertical = IsVertical();
    // The track is skipped only for an overlay bar at rest; the other style always has one.
    if (!(GetScrollerStyle() == kScrollerStyleOverlay && !m_trackShown)) {
        g.SaveState();
        g.SetFillColor(m_trackShown ? igColor { 0.9f, 0.9f, 0.9f, 0.5f } : igColor::kWhite);
        g.FillRect(b);
        cairo_set_antialias(g.GetCairoContext(), CAIRO_ANTIALIAS_NONE);
        g.SetLineWidth(0.5);
        g.SetStrokeColor({ 0, 0, 0, 0.3f });
        if (vertical)
            g.StrokeLine({ b.left + 1, b.top }, { b.left + 1, b.Bottom() });
        else
            g.StrokeLine({ b.left, b.top + 1 }, { b.Right(), b.top + 1 });
        g.RestoreState();
    }
    CoordRect thumb = GetPartRect(kThumb);
    if (thumb.IsEmpty())
        return;
    if (vertical) {
        thumb.left += 4;
        // Leaves 4 on the near side and 2 on the far side: a 15 wide thumb is drawn 9 wide.
        thumb.width -= 6;
    } else {
        thumb.top += 4;
        thumb.height -= 6;
    }
    // Narrowing can use up a thin thumb, so emptiness is tested again.
    if (thumb.IsEmpty())
        return;
    g.SaveState();
    g.SetFillColor(m_trackShown ? igColor { 0, 0, 0, 0.6f } : igColor { 0.6f, 0.6f, 0.6f, 0.6f });
    g.SetStrokeColor({ 1, 1, 1, 0.6f });
    g.SetLineWidth(1);
    g.FillAndStrokeInsideRoundedRect(thumb, 4);
    g.RestoreState();
}
