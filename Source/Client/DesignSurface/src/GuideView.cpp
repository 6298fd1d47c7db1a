/*
 * Shows one guide line and lets the mouse drag it. A press that the delegate allows selects the
 * guide and starts the drag, moves set the position within the delegate's limits, and the release
 * reports the change or drops the undo snapshot. While the button is down a timer asks the
 * delegate to scroll, and the view holds a reference to itself. Events the guide does not take go
 * to the delegate's event view or the parent.
 */
#include "DesignSurface/GuideView.h"

#include "DesignSurface/IGuideViewDelegate.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <cmath>

const igColor GuideView::kGuideColorLocal { 0.1176f, 0.2196f, 0.9647f, 1.0f };
const igColor GuideView::kGuideColorGlobal { 1.0f, 0.5529f, 0.8431f, 1.0f };
const igColor GuideView::kGuideColorLocked { 0.404f, 0.404f, 0.404f, 1.0f };

namespace {

constexpr double kLineInset = 3;
constexpr double kDash = 2;

double ScaleToRoot(const IView& view)
{
    const Vireo::Coord3x3Matrix m = view.GetLocalToRootMatrix();
    // The length of the matrix's first row gives the scale even under rotation; 0 becomes 1
    // because callers divide by it.
    const double s = std::hypot(m.a, m.b);
    return s > 0 ? s : 1.0;
}

}

GuideView::~GuideView()
{
    if (m_timer)
        ReleaseTimer(m_timer);
}

void GuideView::Init(double position, double length, float scale, GuideOrientation orientation, double offset)
{
    m_orientation = orientation;
    // Dividing by the scale keeps the guide equally thick on screen at any zoom. The position is
    // the middle of that thickness, which GetPosition and SetPosition rely on.
    const double t = kThickness / (scale > 0 ? scale : 1);
    if (orientation == kVertical) {
        SetFrame({ position - t / 2, offset, t, length });
        SetAutoresizingMask(kHeightSizable);
    } else {
        SetFrame({ 0, position - t / 2, length, t });
        SetAutoresizingMask(kWidthSizable);
    }
}

double GuideView::GetPosition() const
{
    const Vireo::CoordRect f = GetFrame();
    return m_orientation == kVertical ? f.left + f.width / 2 : f.top + f.height / 2;
}

void GuideView::SetPosition(double position)
{
    // Rounding comes before the limits, so a guide stopped at a limit takes the limit's exact
    // value, even a fractional one.
    position = std::round(position);
    if (m_delegate) {
        const double low = m_delegate->MinimalPosition(*this), high = m_delegate->MaximalPosition(*this);
        if (position < low)
            position = low;
        else if (position > high)
            position = high;
    }
    if (position == GetPosition())
        return;
    Vireo::CoordRect f = GetFrame();
    if (m_orientation == kVertical)
        f.left = position - f.width / 2;
    else
        f.top = position - f.height / 2;
    SetFrame(f);
}

void GuideView::SetGuideColor(const igColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    NeedsDisplay();
}

void GuideView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const double s = ScaleToRoot(*this);
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_DEFAULT);
    // Width, dash and inset are divided by the scale, so the line looks the same at any zoom: at
    // scale 2 the width is 0.5 in local units.
    graphics.SetLineWidth(1 / s);
    graphics.SetStrokeColor(m_color);
    if (m_dashed)
        graphics.SetLineDash(0, std::vector<double> { kDash / s, kDash / s });
    const Vireo::CoordRect b = GetBounds();
    if (m_orientation == kVertical)
        graphics.StrokeLine({ b.left + kLineInset / s, b.top }, { b.left + kLineInset / s, b.Bottom() });
    else
        graphics.StrokeLine({ b.left, b.top + kLineInset / s }, { b.Right(), b.top + kLineInset / s });
    // The dash is cleared again so that later strokes on the same graphics are solid.
    if (m_dashed)
        graphics.SetLineDash(0, std::vector<double> {});
}

// True means the guide handles the event itself and also that m_delegate is set, which the
// handlers rely on when they use it unchecked. A locked guide refuses button 0 but takes the
// others. On false the event has already been passed on, so the caller just returns.
bool GuideView::Takes(const IEvent& event, int32_t button)
{
    if (m_delegate && !m_delegate->ShouldIgnoreMouseEvents() && (button != 0 || !IsLocked()))
        return true;
    IView* to = m_delegate ? m_delegate->DelegateEventView() : nullptr;
    PassEventToView(to ? to : GetParent(), event);
    return false;
}

Vireo::CoordPoint GuideView::InParent(const Vireo::CoordPoint& local) const
{
    return GetParent() ? ConvertPointToView(local, GetParent()) : local;
}

void GuideView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // Takes has to run before the other tests, since it is what forwards an event the guide does
    // not want.
    if (!event || !Takes(*event, event->button) || m_dragging || !m_delegate->AllowGuideModification())
        return;
    m_delegate->SelectedGuide(*this);
    const Vireo::CoordPoint screen = GetScreenCoordinatesFromLocal(event->location);
    if (event->button == 1) {
        // The menu may remove the guide and its view.
        const Vireo::RefCountedObjPtr<GuideView> keep(this);
        m_delegate->OnContextMenu(screen);
        return;
    }
    if (event->button != 0 || m_delegate->IsSelectedGuideLocked())
        return;
    // Kept in the parent's coordinates, because the guide's own move along with it during the
    // drag.
    m_dragStart = InParent(event->location);
    m_lastScreen = screen;
    m_dragging = true;
    m_moved = false;
    // Keeps the view alive if the guide is removed in mid-drag; OnMouseUp lets go of it.
    m_self = this;
    if (m_timer)
        ReleaseTimer(m_timer);
    m_timer = AcquireTimer(kAutoScrollSeconds);
}

void GuideView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!event || !Takes(*event, event->button) || !m_dragging)
        return;
    // Taken before the first move, so that undo leads back to the old position.
    m_delegate->TakeSnapshotForUndo();
    m_moved = true;
}

void GuideView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!event || !Takes(*event, event->button) || !m_dragging)
        return;
    m_lastScreen = GetScreenCoordinatesFromLocal(event->location);
    const Vireo::CoordPoint p = InParent(event->location);
    SetPosition(m_orientation == kVertical ? p.x : p.y);
    m_delegate->SelectedGuidePositionChanging(m_lastScreen);
}

void GuideView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    // Nothing to finish here, as OnMouseUp ends the drag; the call only passes on events that are
    // not the guide's.
    if (event)
        Takes(*event, event->button);
}

void GuideView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || !Takes(*event, event->button) || !m_dragging)
        return;
    if (m_timer)
        ReleaseTimer(m_timer);
    m_timer = 0;
    const Vireo::CoordPoint p = InParent(event->location);
    // Pressed at (100, 50), dragged away and released at (100, 50) again, the guide counts as
    // unmoved and the snapshot is dropped. A plain click took no snapshot, so m_moved is checked
    // before removing one.
    if (p.x != m_dragStart.x || p.y != m_dragStart.y)
        m_delegate->SelectedGuidePositionChanged(GetScreenCoordinatesFromLocal(event->location));
    else if (m_moved)
        // Released where it was pressed: nothing changed, and no undo step.
        m_delegate->RemoveLastSnapshot();
    m_dragging = false;
    // Moved into a local so that the last reference, if this is it, goes away only when the
    // function ends and no member is used after that.
    const Vireo::RefCountedObjPtr<GuideView> self = std::move(m_self);
}

void GuideView::OnTimer(uint64_t timerID)
{
    // Ticks of another timer, or ones that arrive after the drag has ended, are ignored.
    if (timerID == m_timer && m_timer && m_dragging && m_delegate)
        m_delegate->AutoScrollGuide(*this, m_lastScreen);
}
