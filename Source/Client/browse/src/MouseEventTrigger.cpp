/*
 * Stores a mouse-button event with its top view and replays it once a script has run.
 * PerformAction first sends the window's pending notices, then reads the weak view pointer and the
 * present button state for ReplayClick.
 */
#include "MouseEventTrigger.h"

#include "docwindow/DSDocWindow.h"
#include "docwindow/NotificationConsolidator.h"

#include "Lattice/IEvent.h"

void MouseEventTrigger::SendPendingNotifications(Vireo::TNWindowModel& window)
{
    auto* doc = dynamic_cast<DSDocWindow*>(&window);
    if (!doc)
        return;
    doc->GetConsolidator().ClearPendingScroll();
    doc->GetConsolidator().SendPendingNotifications(true);
}

MouseEventTrigger::MouseEventTrigger(IView* eventView, const IMouseButtonDownEvent& event)
    : m_top(eventView ? eventView->GetTopMostView() : nullptr)
    , m_location(event.rootLocation)
    , m_button(event.button)
    , m_modifiers(event.modifiers)
    , m_down(true)
{
}

MouseEventTrigger::MouseEventTrigger(IView* eventView, const IMouseButtonUpEvent& event)
    : m_top(eventView ? eventView->GetTopMostView() : nullptr)
    , m_location(event.rootLocation)
    , m_button(event.button)
    , m_modifiers(event.modifiers)
    , m_down(false)
{
}

MouseEventTrigger::MouseEventTrigger(IView* topView, const Vireo::CoordPoint& location, int32_t button,
    uint64_t modifiers, bool down)
    : m_top(topView)
    , m_location(location)
    , m_button(button)
    , m_modifiers(modifiers)
    , m_down(down)
{
}

void MouseEventTrigger::ReplayClick(IView* top, const Vireo::CoordPoint& location, int32_t button,
    uint64_t modifiers, bool down, bool held)
{
    if (!top)
        return;
    // Handling the press may release the view, so a reference keeps it alive until the release is
    // sent.
    IViewReference keep(top);
    if (down)
        top->SynthesizeMouseButtonDown(location, button, uint32_t(modifiers));
    // A stored press with no button held gives down and up; with one held, down alone, as the
    // user's own release is still to come. A stored release gives up alone, or nothing when a
    // button is held.
    if (!held)
        top->SynthesizeMouseButtonUp(location, button, uint32_t(modifiers));
}

void MouseEventTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    SendPendingNotifications(window);
    ReplayClick(m_top.get(), m_location, m_button, m_modifiers, m_down, IView::AnyMouseButtonDown());
}
