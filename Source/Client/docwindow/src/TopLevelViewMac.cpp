/*
 * Feeds native mouse, gesture, focus and drag events into the view system for one root view, and
 * carries repaint requests, text input calls and coordinates back to the native side. Event points
 * are first converted to the root's downward coordinates, then dispatched with this view as the
 * reference. The native view can be detached while the root lives on, so methods that use it check
 * the pointer first. Gesture state is shared by all root views, whereas the control-click state
 * and the drag source belong to each one.
 */
#include "docwindow/TopLevelViewMac.h"

#include "docwindow/TNTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "cocoa/XDrag.h"

#include "AppKit/NSWindow.h"
#include "Lattice/AccessibilityWrapper.h"
#include "Lattice/EventSystem.h"
#include "Lattice/ViewSystemSupportMac.h"
#include "framework/ScreenConversions.h"

#include <cmath>
#include <cstdlib>

namespace {

// Shared by every root view, as the system's gesture recogniser is.
struct GestureState {
    bool finished = false;
    // Set by a magnify event and cleared once the finished zoom has been evaluated.
    bool zoomInProgress = false;
    // The latest magnification that counts, not a running sum.
    double zoomFactor = 0;
};

GestureState g_gesture;

// The Control bit of the event's modifier flags.
constexpr NSUInteger kControlKeyFlag = 0x40000;
constexpr double kMagnifyThreshold = 0.0015;

}

TopLevelViewMac::TopLevelViewMac(TNTopLevelView* view) : TopLevelViewBackEndMac(view), m_view(view) {}

TopLevelViewMac::~TopLevelViewMac()
{
    // The timer is acquired on the first scheduled rect, so there may be none to release.
    if (m_presentationTimer)
        ReleaseTimer(m_presentationTimer);
}

void TopLevelViewMac::DetachTopLevelNSView()
{
    // Cleared before the base detaches, so the methods here already treat the native view as gone.
    m_view = nullptr;
    // Its element names the native view as parent.
    m_accessibility = nullptr;
    DetachNativeView();
}

AccessibilityObject* TopLevelViewMac::getAccessibilityObject()
{
    // Created on first request and then reused. After a detach there is no native parent to name,
    // so the result is null.
    if (m_accessibility || !m_view)
        return m_accessibility.get();
    m_accessibility = AccessibilityObject::createObject(GetViewID());
    if (m_accessibility)
        m_accessibility->setWrapper(NSMake<AccessibilityWrapper>(GetViewID(), Automation_GetViewType(), m_view));
    return m_accessibility.get();
}

void TopLevelViewMac::ResetGestureState()
{
    g_gesture = {};
}

void TopLevelViewMac::DispatchMouseEvent(NSEvent& event, unsigned type)
{
    (void)type;
    EventSystem& es = *m_pEventSystem;
    Vireo::CoordPoint where = LocationInView(event.locationInWindow());
    uint32_t modifiers = ViewSystemSupportMac::GetModifiersFromOSModifierFlags(event.modifierFlags());
    double ts = event.timestamp();
    int32_t clicks = static_cast<int32_t>(event.clickCount());
    // Holds a reference to this view during the dispatch, since a handler may close the window it
    // belongs to.
    IViewReference keep(this);
    switch (static_cast<unsigned>(event.type())) {
    case 1:
        // A left press with Control held counts as button 1. The choice is remembered so that the
        // release reports the same button even if Control was let go in between.
        m_lastLeftDownWasControlClick = (event.modifierFlags() & kControlKeyFlag) != 0;
        es.SystemEventRelativeToView_MouseDown(this, where, modifiers, m_lastLeftDownWasControlClick ? 1 : 0, ts, clicks, false);
        return;
    case 2:
        es.SystemEventRelativeToView_MouseUp(this, where, modifiers, m_lastLeftDownWasControlClick ? 1 : 0, ts, clicks, false);
        return;
    case 3:
        // The right button is button 1 whatever the modifiers.
        es.SystemEventRelativeToView_MouseDown(this, where, modifiers, 1, ts, clicks, false);
        return;
    case 4:
        es.SystemEventRelativeToView_MouseUp(this, where, modifiers, 1, ts, clicks, false);
        return;
    case 5:
        // The last argument tells a plain move from a drag: true here, false for the two dragged
        // types below.
        es.SystemEventRelativeToView_MouseMove(this, where, modifiers, ts, true);
        return;
    case 6:
    case 7:
        es.SystemEventRelativeToView_MouseMove(this, where, modifiers, ts, false);
        return;
    case 8:
        es.SystemEventRelativeToView_MouseEnter(this, where, modifiers, ts);
        return;
    case 9:
        es.SystemEventRelativeToView_MouseLeave(this, where, modifiers, ts);
        return;
    // A scroll wheel event; the gesture phase and the momentum phase are translated separately.
    case 22:
        es.SystemEventRelativeToView_ScrollWheel(this, where, modifiers, ts, event.deltaX(), event.deltaY(),
            event.deltaZ(), ViewSystemSupportMac::NSEventPhaseToIEventPhase(event.phase()),
            ViewSystemSupportMac::NSEventPhaseToIEventPhase(event.momentumPhase()));
        return;
    default:
        return;
    }
}

void TopLevelViewMac::DispatchGestureEvent(const NSEvent& event, int32_t kind)
{
    Vireo::CoordPoint where = LocationInView(event.locationInWindow());
    // A caller's -1 is treated as no gesture; zero is filtered out at the end unless an event
    // below sets a kind.
    if (kind == -1)
        kind = 0;
    switch (event.type()) {
    case NSEventTypeBeginGesture:
        g_gesture.finished = false;
        break;
    case NSEventTypeEndGesture:
        g_gesture.finished = true;
        break;
    case NSEventTypeMagnify:
        // A closing magnify event of zero does not wipe out the value before it: 0.2 followed by 0
        // stays 0.2.
        if (!(event.magnification() == 0 && g_gesture.zoomFactor != 0))
            g_gesture.zoomFactor = event.magnification();
        g_gesture.zoomInProgress = true;
        break;
    case NSEventTypeSwipe: {
        double dx = event.deltaX(), dy = event.deltaY();
        // The larger movement decides the axis, and a tie goes to the vertical one. A swipe
        // without movement keeps the kind that was passed in.
        if (std::fabs(dx) > std::fabs(dy)) {
            if (dx > 0)
                kind = 2;
            else if (dx < 0)
                kind = 1;
        } else if (dy > 0) {
            kind = 2;
        } else if (dy < 0) {
            kind = 1;
        }
        break;
    }
    default:
        break;
    }
    // A zoom is reported when the gesture has ended, not with each magnify event. A last factor of
    // 0.2 gives kind 3, -0.2 gives kind 4, and 0.001 is below the threshold and leaves the kind as
    // it was.
    if (g_gesture.zoomInProgress && g_gesture.finished) {
        if (g_gesture.zoomFactor > kMagnifyThreshold)
            kind = 3;
        else if (g_gesture.zoomFactor < -kMagnifyThreshold)
            kind = 4;
        // Reset even when the zoom was too small, so it cannot leak into the next gesture.
        g_gesture.zoomFactor = 0;
        g_gesture.zoomInProgress = false;
    }
    if (kind < 1 || kind > 4)
        return;
    IViewReference keep(this);
    m_pEventSystem->SystemEventRelativeToView_Gesture(this, kind, where, event.timestamp(), 2, {});
}

void TopLevelViewMac::SetAllowNextMouseEvent()
{
    if (m_view)
        m_view->setAllowNextMouseEvent();
}

void TopLevelViewMac::ScheduleRectForPresentation(const Vireo::CoordRect& rect)
{
    // Acquired once, at thirty ticks a second, and kept until the destructor.
    if (!m_presentationTimer)
        m_presentationTimer = AcquireTimer(1.0f / 30.0f);
    // Rounded outwards so partly covered pixels are repainted too: 10.4 to 20.2 becomes 10 to 21.
    double left = std::floor(rect.left), top = std::floor(rect.top);
    double right = std::ceil(rect.Right()), bottom = std::ceil(rect.Bottom());
    ScheduleDisplayRect({ left, top, right - left, bottom - top });
    if (!m_view)
        return;
    // The native view keeps the part to repaint, in its own coordinates.
    const float nativeTop = m_view->isFlipped() ? float(top) : float(m_view->bounds().size.height - bottom);
    // Marking it tells the window: the area is drawn at the next frame, alone.
    m_view->setNeedsDisplayInRect(CGRectMake(float(left), nativeTop, float(right - left), float(bottom - top)));
}

void TopLevelViewMac::OnTimer(uint64_t timerID)
{
    (void)timerID;
}

void TopLevelViewMac::UpdateViewsForPendingDisplay(bool immediately)
{
    // The view tree is brought up to date first, and only then does the native view draw.
    ITopLevelViewBackEnd::UpdateViewsForPendingDisplay(immediately);
    NSWindow* window = m_view ? m_view->window() : nullptr;
    // A hidden window is not drawn; its marked areas stay pending.
    if (window && window->isVisible())
        m_view->displayIfNeeded();
}

void TopLevelViewMac::OnKeyboardFocusRestored()
{
    m_pEventSystem->SystemEventRelativeToView_KeyboardFocusRestored(this);
}

void TopLevelViewMac::OnKeyboardFocusKilled()
{
    m_pEventSystem->SystemEventRelativeToView_KeyboardFocusLost(this);
}

void TopLevelViewMac::OnWindowWillClose()
{
    // Tells whether a captured view belongs to this root, by comparing the topmost back end.
    // Captures held by other windows are left alone.
    auto ours = [this](IView* v) { return v && v->GetTopLevelBackEnd() && v->GetTopLevelBackEnd()->GetTopMostViewBackEnd() == this; };
    // Released before the window goes, so that later events are not sent to views of a closed
    // window.
    if (ours(GetKeyboardCapture()))
        m_pEventSystem->CaptureKeyboardForView(nullptr, false);
    if (ours(GetMouseCapture()))
        m_pEventSystem->CaptureMouseForView(nullptr, false);
}

void TopLevelViewMac::OnGesture(const IGestureEvent* event)
{
    TNTopLevelViewHost::Get().DoGesture(*event);
}

void TopLevelViewMac::AbandonIMETextInput()
{
    // The text input client is optional, and without one there is no composition to abandon.
    if (m_view && m_view->textInputClient())
        m_view->textInputClient()->abandonIMETextInput();
}

void TopLevelViewMac::BeginForceRomanInputSourcesOnly()
{
    if (m_view && m_view->textInputClient())
        m_view->textInputClient()->beginForceRomanInputSourcesOnly();
}

void TopLevelViewMac::EndForceRomanInputSourcesOnly()
{
    if (m_view && m_view->textInputClient())
        m_view->textInputClient()->endForceRomanInputSourcesOnly();
}

Vireo::CoordPoint TopLevelViewMac::GetWindowCoordinatesFromLocal(const Vireo::CoordPoint& p) const
{
    if (!m_view)
        return p;
    // The window's content is flipped like this view: y runs down from the
    // top of the content view.
    CGPoint inWindow { static_cast<float>(p.x), m_view->bounds().size.height - static_cast<float>(p.y) };
    for (const NSView* v = m_view; v; v = v->superview()) {
        inWindow.x += v->frame().origin.x;
        inWindow.y += v->frame().origin.y;
    }
    // Stays zero when there is no window or content view, and the y returned is then just the
    // negated window y.
    double contentHeight = 0;
    if (m_view->window() && m_view->window()->contentView())
        contentHeight = m_view->window()->contentView()->frame().size.height;
    // With a content view 700 high and this view 600 high at its origin, a local y of 100 is 500
    // from the bottom and so 200 from the top.
    return { inWindow.x, contentHeight - inWindow.y };
}

Vireo::CoordPoint TopLevelViewMac::GetLocalCoordinatesFromWindow(const Vireo::CoordPoint& p) const
{
    if (!m_view)
        return p;
    double contentHeight = 0;
    if (m_view->window() && m_view->window()->contentView())
        contentHeight = m_view->window()->contentView()->frame().size.height;
    // Runs the steps of GetWindowCoordinatesFromLocal backwards: 200 from the top is 500 from the
    // bottom, which is 100 in a view 600 high.
    CGPoint inView = m_view->convertPointFromWindow({ static_cast<float>(p.x), static_cast<float>(contentHeight - p.y) });
    return { inView.x, m_view->bounds().size.height - inView.y };
}

Vireo::CoordPoint TopLevelViewMac::GetNativeScreenCoordinatesFromViewSystemScreenCoordinates(const Vireo::CoordPoint& p) const
{
    return { static_cast<float>(p.x), FlipScreenY(static_cast<float>(p.y)) };
}

Vireo::CoordPoint TopLevelViewMac::GetViewSystemScreenCoordinatesFromNativeScreenCoordinates(const Vireo::CoordPoint& p) const
{
    // The same flip serves both directions, because mirroring twice about the same height gives
    // the first value back.
    return { static_cast<float>(p.x), FlipScreenY(static_cast<float>(p.y)) };
}

Vireo::CoordRect TopLevelViewMac::GetNativeScreenBoundingRectFromViewSystemScreenBoundingRect(const Vireo::CoordRect& r) const
{
    // The lower left corner is converted first because it is the origin of a native rect. On a
    // main screen 900 high, top 100 and height 50 give y = 900 - 150 = 750, and the other corner
    // at 800 keeps the height at 50.
    Vireo::CoordPoint a = GetNativeScreenCoordinatesFromViewSystemScreenCoordinates({ r.left, r.top + r.height });
    Vireo::CoordPoint b = GetNativeScreenCoordinatesFromViewSystemScreenCoordinates({ r.left + r.width, r.top });
    return { a.x, a.y, b.x - a.x, b.y - a.y };
}

Vireo::CoordRect TopLevelViewMac::GetViewSystemScreenBoundingRectFromNativeScreenBoundingRect(const Vireo::CoordRect& r) const
{
    // In a native rect, top holds the lower edge, so top + height is the upper edge, which becomes
    // the origin here.
    Vireo::CoordPoint a = GetViewSystemScreenCoordinatesFromNativeScreenCoordinates({ r.left, r.top + r.height });
    Vireo::CoordPoint b = GetViewSystemScreenCoordinatesFromNativeScreenCoordinates({ r.left + r.width, r.top });
    return { a.x, a.y, b.x - a.x, b.y - a.y };
}

void TopLevelViewMac::GetDropTargetViewAndTransformedPoint(IView*& view, Vireo::CoordPoint& transformed,
    const Vireo::CoordPoint& point)
{
    view = GetViewForDrop(point);
    // When no view takes the drop, view is null and transformed keeps whatever the caller had in
    // it.
    if (view)
        transformed = view->ConvertPointFromView(point, this);
}

std::shared_ptr<XInternalDragReference> TopLevelViewMac::CreateDragObjectForView(IView* view)
{
    (void)view;
    // A drag needs the native view to start from; without it the caller gets an empty reference.
    if (!m_view)
        return {};
    return XDrag::NewDragForNSView(m_view);
}

int16_t TopLevelViewMac::BeginDragForView(IView* view, NSEvent* event, XInternalDragReference& drag,
    const Vireo::CoordPoint& point, const Vireo::CoordPoint& imageSize)
{
    // Stored before tracking starts, because the data request below can come while the drag is
    // under way.
    m_dragSource = view ? view->GetViewID() : IView::kNullViewID;
    // The source is found again by its id: it may be gone by the time the
    // drop asks for its data.
    XDrag::SetDragSendProc(&drag,
        [](uint32_t type, void* context, unsigned long, XInternalDragReference& ref) -> int16_t {
            auto* self = static_cast<TopLevelViewMac*>(context);
            IView* source = IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(self->m_dragSource);
            // A source that is gone and one that declines the type give the same flavour error.
            return source && source->OnDragSourceDataRequest(type, &ref) ? kXDragNoErr : kXDragBadDragFlavorErr;
        },
        this);
    // The native view's own last mouse event is preferred; the event passed in is the fallback.
    NSEvent* last = m_view ? m_view->getLastMouseEvent() : nullptr;
    const int16_t result = XDrag::TrackDragWithNSEvent(&drag, last ? last : event, point, imageSize);
    // The drag took the release of the button that started it.
    EventSystem::Get().EndMouseTracking();
    return result;
}
