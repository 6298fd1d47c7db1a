/*
 * Keeps a gesture's place and kind, then sends it again once the window's notices are out.
 */
#include "GestureEventTrigger.h"

#include "MouseEventTrigger.h"

#include "Lattice/EventSystem.h"

GestureEventTrigger::GestureEventTrigger(IView* eventView, const IGestureEvent& event)
    : m_top(eventView ? eventView->GetTopMostView() : nullptr)
    , m_kind(event.kind)
    , m_location(event.rootLocation)
{
}

void GestureEventTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    MouseEventTrigger::SendPendingNotifications(window);
    // The weak view is read last; if it has gone, the gesture is dropped.
    if (IView* top = m_top.get())
        EventSystem::Get().SystemEventRelativeToView_Gesture(top, m_kind, m_location, 0.0, 2, Vireo::CoordPoint {});
}
