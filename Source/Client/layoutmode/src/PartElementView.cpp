/*
 * Carries the mouse handling shared by draggable part elements and reports it to a delegate.
 * StartDrag takes a reference to the view itself and an auto-scroll timer, and EndDrag gives both
 * back. In between, OnMouseDrag sends positions on and OnTimer repeats the last one as a scroll
 * request.
 */
#include "layoutmode/PartElementView.h"

#include "layoutmode/IPartElementDelegate.h"

PartElementView::~PartElementView()
{
    StopAutoScroll();
}

void PartElementView::Init(int16_t index, IPartElementDelegate* delegate)
{
    m_index = index;
    m_delegate = delegate;
}

bool PartElementView::ShouldIgnoreEvent(const IEvent&)
{
    // Without a delegate events are ignored, so code past this check may use m_delegate untested.
    return !m_delegate || m_delegate->ShouldIgnoreMouseEvents();
}

bool PartElementView::PassedOn(const IEvent& event)
{
    if (!ShouldIgnoreEvent(event))
        return false;
    PassEventToView(GetParent(), event);
    return true;
}

void PartElementView::StartDrag(const IMouseEvent& event)
{
    m_dragging = true;
    // Keeps the view alive should the delegate drop it during the drag.
    m_self = this;
    Track(event);
    m_current = event.location;
    m_delegate->WillDragPartElement(*this, event.location, (event.modifiers & kReorderModifier) != 0,
        (event.modifiers & kOptionModifier) != 0);
    m_lastScreen = GetScreenCoordinatesFromLocal(event.location);
    StopAutoScroll();
    m_timer = AcquireTimer(kAutoScrollSeconds);
}

void PartElementView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!event || PassedOn(*event) || !m_dragging)
        return;
    Track(*event);
    m_current = event->location;
    m_delegate->DraggingPartElement(*this, m_current);
    m_lastScreen = GetScreenCoordinatesFromLocal(m_current);
}

void PartElementView::EndDrag()
{
    StopAutoScroll();
    m_dragging = false;
    // Released on return, which may destroy this view; callers that go on hold their own
    // reference.
    const Vireo::RefCountedObjPtr<PartElementView> self = std::move(m_self);
}

void PartElementView::StopAutoScroll()
{
    if (m_timer)
        ReleaseTimer(m_timer);
    m_timer = 0;
}

void PartElementView::OnTimer(uint64_t timerID)
{
    if (timerID == m_timer && m_timer && ShouldAutoScroll() && m_delegate)
        m_delegate->AutoScroll(*this, m_lastScreen);
}

bool PartElementView::OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event)
{
    if (event && m_delegate)
        m_delegate->OptionChanged(*this, (event->modifiers & kOptionModifier) != 0);
    return false;
}
