/*
 * Lays out, draws and tracks a scroll bar whose value and visible proportion both run 0 to 1.
 * Changes of frame, direction, value or proportion recompute the part rectangles, which drawing
 * and hit testing then share. A press on the thumb drags it; a press on another part fires the
 * actions at once and then repeats on a timer. The bar does not move its own value on a page
 * press: the action callbacks are told the part and have to do that.
 */
#include "Lattice/CVScrollBar.h"

#include "Lattice/IGraphics.h"

#include <algorithm>
#include <cmath>

using Vireo::CoordPoint;
using Vireo::CoordRect;

namespace {

bool Inside(const CoordRect& r, const CoordPoint& p)
{
    // The right and bottom edges are left out, so a point on the border of two adjoining parts
    // belongs to the second one only.
    return !r.IsEmpty() && p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
}

}

CVScrollBar::~CVScrollBar() { StopRepeat(); }

void CVScrollBar::Init()
{
    m_vertical = true;
    m_value = 0;
    m_proportion = 0;
    m_disabled = false;
    CalcAllPartRects(GetBounds());
}

void CVScrollBar::InitWithPositionAndSize(const CoordRect& frame, bool vertical)
{
    Init();
    // Set after Init, which resets the direction to vertical, and before SetFrame, which lays out
    // the parts by it.
    m_vertical = vertical;
    SetFrame(frame);
}

void CVScrollBar::SetVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    CalcAllPartRects(GetBounds());
    NeedsDisplay();
}

void CVScrollBar::SetDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    NeedsDisplay();
}

void CVScrollBar::SetProportionalValue(double value)
{
    // NaN and infinity become 0, so they never reach the part rectangles.
    value = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    if (value == m_value)
        return;
    m_value = value;
    CalcThumbPartRects();
    NeedsDisplay();
}

void CVScrollBar::SetProportionalView(double proportion)
{
    proportion = std::isfinite(proportion) ? std::clamp(proportion, 0.0, 1.0) : 0.0;
    if (proportion == m_proportion)
        return;
    m_proportion = proportion;
    CalcThumbPartRects();
    NeedsDisplay();
}

const CoordRect& CVScrollBar::GetPartRect(int32_t part) const
{
    static const CoordRect kNone;
    return part >= 0 && part < kPartCount ? m_parts[size_t(part)] : kNone;
}

void CVScrollBar::SetPartRect(int32_t part, const CoordRect& rect)
{
    if (part >= 0 && part < kPartCount)
        m_parts[size_t(part)] = rect;
}

void CVScrollBar::CalcAllPartRects(const CoordRect& bounds)
{
    SetPartRect(kBackground, bounds);
    SetPartRect(kStartArrow, {});
    SetPartRect(kEndArrow, {});
    // The arrows are empty here, so the track takes the whole bounds.
    m_track = bounds;
    CalcThumbPartRects();
}

// Splits the track into page before, thumb and page after. A track of 200 with proportion 0.25 and
// value 0.5 gives a thumb of 50, then round(150 * 0.5) = 75 before it and 200 - 75 - 50 = 75 after
// it. The last part takes the remainder, so rounding leaves no gap. At proportion 0 or 1, or when
// the thumb rounds to 0, all three are empty.
void CVScrollBar::CalcThumbPartRects()
{
    const double length = m_vertical ? m_track.height : m_track.width;
    const double thumb = m_proportion > 0 && m_proportion < 1 ? std::round(m_proportion * length) : 0;
    const double before = std::round((length - thumb) * m_value);
    auto along = [&](double start, double size) {
        return m_vertical ? CoordRect { m_track.left, m_track.top + start, m_track.width, size }
                          : CoordRect { m_track.left + start, m_track.top, size, m_track.height };
    };
    SetPartRect(kPageBefore, thumb > 0 ? along(0, before) : CoordRect {});
    SetPartRect(kThumb, thumb > 0 ? along(before, thumb) : CoordRect {});
    SetPartRect(kPageAfter, thumb > 0 ? along(before + thumb, length - before - thumb) : CoordRect {});
}

int32_t CVScrollBar::FindPart(const CoordPoint& point) const
{
    if (!Inside(GetBounds(), point))
        return kNoPart;
    for (int32_t part : { kThumb, kStartArrow, kEndArrow, kPageBefore, kPageAfter }) {
        if (Inside(m_parts[size_t(part)], point))
            return part;
    }
    // Inside the bounds but in no other part, such as when there is no thumb.
    return kBackground;
}

void CVScrollBar::SetFrame(const CoordRect& frame)
{
    IView::SetFrame(frame);
    CalcAllPartRects(GetBounds());
}

void CVScrollBar::DrawView(IGraphics& graphics, const CoordRect&)
{
    for (int32_t part = kBackground; part < kPartCount; ++part)
        DrawPart(graphics, part, m_parts[size_t(part)]);
}

void CVScrollBar::DrawPart(IGraphics& graphics, int32_t part, const CoordRect& rect)
{
    if (rect.IsEmpty())
        return;
    graphics.SetFillColor(part == kThumb ? igColor { 0.6f, 0.6f, 0.6f, 1 } : igColor { 0.9f, 0.9f, 0.9f, 1 });
    graphics.FillRect(rect);
}

void CVScrollBar::FireAction(int32_t part)
{
    // A callback may drop the last other reference to the bar.
    IViewReference keep(this);
    // Works on a copy, as a callback may change the list while it is being walked.
    const std::vector<ActionCallback> actions = m_actions;
    for (const ActionCallback& action : actions)
        action(part);
}

// Does no harm without a running timer, so the destructor and mouse up call it freely.
void CVScrollBar::StopRepeat()
{
    if (m_repeatTimer)
        ReleaseTimer(m_repeatTimer);
    m_repeatTimer = 0;
    m_repeating = false;
}

void CVScrollBar::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (m_disabled)
        return;
    const int32_t part = FindPart(event->location);
    if (part == kNoPart || part == kBackground)
        return;
    m_tracking = true;
    m_pointer = event->location;
    m_pressedPart = part;
    m_overPressedPart = true;
    NeedsDisplay();
    if (part == kThumb) {
        const CoordRect& thumb = m_parts[kThumb];
        // Where in the thumb it was grabbed; DragThumbTo subtracts this so that the thumb does not
        // jump to the pointer.
        m_grabOffset = m_vertical ? event->location.y - thumb.top : event->location.x - thumb.left;
        return;
    }
    FireAction(part);
    // The action may have ended the press already, in which case no repeat may start.
    if (m_tracking && !m_repeatTimer)
        m_repeatTimer = AcquireTimer(kRepeatDelay);
}

void CVScrollBar::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!m_tracking)
        return;
    m_pointer = event->location;
    if (m_pressedPart == kThumb) {
        DragThumbTo(event->location);
        return;
    }
    // Leaving the pressed part does not end the press: the timer goes on and OnTimer fires again
    // once the pointer is back.
    const bool over = FindPart(event->location) == m_pressedPart;
    if (over != m_overPressedPart) {
        m_overPressedPart = over;
        NeedsDisplay();
    }
}

void CVScrollBar::DragThumbTo(const CoordPoint& point)
{
    const CoordRect& thumb = m_parts[kThumb];
    const double length = m_vertical ? m_track.height : m_track.width;
    const double size = m_vertical ? thumb.height : thumb.width;
    const double room = length - size;
    // A thumb that fills the track has nowhere to go, and the division below would be by zero.
    if (room <= 0)
        return;
    const double start = (m_vertical ? point.y - m_track.top : point.x - m_track.left) - m_grabOffset;
    const double old = m_value;
    // With a track of 200, a thumb of 50 and a grab offset of 10, a pointer at 85 gives a start of
    // 75 and a value of 75 / 150 = 0.5. The setter clamps, so dragging past an end fires no more
    // actions once the value stands still.
    SetProportionalValue(start / room);
    if (m_value != old)
        FireAction(kThumb);
}

void CVScrollBar::OnMouseUp(const IMouseButtonUpEvent*)
{
    if (!m_tracking)
        return;
    StopRepeat();
    m_tracking = false;
    m_pressedPart = kNoPart;
    m_overPressedPart = false;
    NeedsDisplay();
}

void CVScrollBar::OnTimer(uint64_t timerID)
{
    if (timerID != m_repeatTimer)
        return;
    // The first firing ends the longer initial delay; its timer is exchanged for one at the repeat
    // interval.
    if (!m_repeating) {
        ReleaseTimer(m_repeatTimer);
        m_repeatTimer = AcquireTimer(kRepeatInterval);
        m_repeating = true;
    }
    // A page press stops once the thumb has come under the pointer.
    m_overPressedPart = m_tracking && FindPart(m_pointer) == m_pressedPart;
    if (m_overPressedPart)
        FireAction(m_pressedPart);
}
