/*
 * Turns mouse events on a column handle into calls to its delegate, which does the actual column
 * work. A press starts the drag and a repeating timer, each drag event reports the new position,
 * and release stops the timer and finishes the drag.
 */
#include "layoutmode/MajorColumnHandle.h"

#include "layoutmode/IMajorColumnHandleDelegate.h"

void MajorColumnHandle::Init(IMajorColumnHandleDelegate* delegate) { m_delegate = delegate; }

MajorColumnHandle::~MajorColumnHandle() { StopTimer(); }

// Zero means no timer is held, so calling this twice in a row does no harm.
void MajorColumnHandle::StopTimer()
{
    if (m_timer)
        ReleaseTimer(m_timer);
    m_timer = 0;
}

// Also true without a delegate, so callers that get past it can use m_delegate unchecked. The cast
// is valid because the event type is tested first.
bool MajorColumnHandle::ShouldIgnoreEvent(const IEvent& event)
{
    if (event.GetType() == IEvent::kMouseDown && static_cast<const IMouseButtonDownEvent&>(event).button != 0)
        return true;
    return !m_delegate || m_delegate->ShouldIgnoreMouseEvents();
}

void MajorColumnHandle::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // When the layout may not be modified the press ends here and is not passed to the parent,
    // unlike an ignored event.
    if (!event || !m_delegate || !m_delegate->CanModifyLayout())
        return;
    if (ShouldIgnoreEvent(*event)) {
        PassEventToView(GetParent(), *event);
        return;
    }
    m_current = event->location;
    m_lastScreen = GetScreenCoordinatesFromLocal(event->location);
    m_delegate->WillDragMajorColumnHandle(*this, m_current);
    // Releases a timer left from an earlier press before its ID is overwritten.
    StopTimer();
    m_timer = AcquireTimer(kAutoScrollSeconds);
}

void MajorColumnHandle::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!event || ShouldIgnoreEvent(*event))
        return;
    m_current = event->location;
    m_delegate->DraggingMajorColumnHandle(*this, m_current);
    m_lastScreen = GetScreenCoordinatesFromLocal(event->location);
}

void MajorColumnHandle::OnMouseMove(const IMouseMoveEvent* event)
{
    if (event && ShouldIgnoreEvent(*event))
        PassEventToView(GetParent(), *event);
}

void MajorColumnHandle::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || ShouldIgnoreEvent(*event))
        return;
    StopTimer();
    // The delegate rebuilds the columns, this handle with them.
    const Vireo::RefCountedObjPtr<MajorColumnHandle> keep(this);
    m_delegate->DidDragMajorColumnHandle(*this, event->location);
}

void MajorColumnHandle::OnTimer(uint64_t timerID)
{
    if (timerID == m_timer && m_delegate)
        m_delegate->AutoScroll(*this, m_lastScreen);
}
