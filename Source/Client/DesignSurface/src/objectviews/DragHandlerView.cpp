/*
 * Turns mouse drags of button 0 into HandleDrag calls and keeps the two timers used for
 * auto-scrolling. A press has to arrive first, because drags are taken just while m_mouseDown is
 * set; the rest go to IView.
 */
#include "DesignSurface/DragHandlerView.h"

#include "Lattice/IEvent.h"

DragHandlerView::~DragHandlerView()
{
    ReleaseTimers();
}

// A zero delta means no scrolling, so with this default AutoScroll starts no timer.
Vireo::CoordPoint DragHandlerView::CalcAutoScrollDeltaAtPoint(const Vireo::CoordPoint&) const
{
    return { 0, 0 };
}

void DragHandlerView::OnMouseDown(const IMouseButtonDownEvent*)
{
    m_mouseDown = true;
}

void DragHandlerView::OnMouseUp(const IMouseButtonUpEvent*)
{
    m_mouseDown = false;
}

void DragHandlerView::OnEndMouseTracking()
{
    m_mouseDown = false;
}

bool DragHandlerView::OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event)
{
    if (event)
        m_modifiers = event->modifiers;
    return false;
}

bool DragHandlerView::TakesDrag(const IMouseDragEvent* event) const
{
    return event && event->button == 0 && AllowDrag() && m_mouseDown;
}

// A drag that is taken needs no work here; HandleDrag first runs with OnMouseDrag.
void DragHandlerView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!TakesDrag(event))
        IView::OnMouseDragBegin(event);
}

void DragHandlerView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!TakesDrag(event)) {
        IView::OnMouseDrag(event);
        return;
    }
    m_dragStart = event->downLocation;
    m_modifiers = event->modifiers;
    const Vireo::CoordPoint current = AutoScroll(event->location);
    // A refused drag stops the timers and goes to IView, and m_lastPoint keeps the last point that
    // was accepted.
    if (!HandleDrag(m_dragStart, current, m_modifiers)) {
        ReleaseTimers();
        IView::OnMouseDrag(event);
        return;
    }
    m_lastPoint = current;
}

void DragHandlerView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    if (!TakesDrag(event)) {
        IView::OnMouseDragEnd(event);
        return;
    }
    // Disarming makes the next drag wait out the delay again.
    m_armed = false;
    ReleaseTimers();
}

Vireo::CoordPoint DragHandlerView::AutoScroll(const Vireo::CoordPoint& point)
{
    const Vireo::CoordPoint step = CalcAutoScrollDeltaAtPoint(point);
    if (step.x == 0 && step.y == 0) {
        m_armed = false;
        ReleaseTimers();
        return point;
    }
    // Starts the delay once: further drag events during the 0.25 seconds, or after arming, do not
    // restart it.
    if (!m_armed && !m_delayTimer)
        m_delayTimer = AcquireTimer(0.25);
    return point;
}

// Timer id 0 stands for no timer, hence the test before each comparison. The delay timer fires
// once, arms scrolling and gives way to the repeating one, which ticks about 20 times a second.
void DragHandlerView::OnTimer(uint64_t timerID)
{
    if (timerID && timerID == m_delayTimer) {
        m_armed = true;
        ReleaseTimer(m_delayTimer);
        m_delayTimer = 0;
        if (!m_repeatTimer)
            m_repeatTimer = AcquireTimer(0.05);
        return;
    }
    if (timerID && timerID == m_repeatTimer) {
        const Vireo::CoordPoint p = AutoScroll(m_lastPoint);
        if (p.x != m_lastPoint.x || p.y != m_lastPoint.y)
            HandleDrag(m_dragStart, p, m_modifiers);
        m_lastPoint = p;
        return;
    }
    BaseBackedView::OnTimer(timerID);
}

// Clearing the ids lets this run repeatedly, as AutoScroll does on each point with a zero delta.
void DragHandlerView::ReleaseTimers()
{
    if (m_delayTimer)
        ReleaseTimer(m_delayTimer);
    m_delayTimer = 0;
    if (m_repeatTimer)
        ReleaseTimer(m_repeatTimer);
    m_repeatTimer = 0;
}
