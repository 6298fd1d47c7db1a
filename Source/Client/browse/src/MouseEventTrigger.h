#pragma once

#include "Lattice/IView.h"
#include "Trellis/TriggerAction.h"

class IMouseButtonDownEvent;
class IMouseButtonUpEvent;

// A mouse-button event put off until a trigger script has run, replayed by
// place on the top view of its window.
class MouseEventTrigger : public Vireo::TriggerAction {
public:
    // The event as the view it was delivered to received it.
    MouseEventTrigger(IView* eventView, const IMouseButtonDownEvent& event);
    MouseEventTrigger(IView* eventView, const IMouseButtonUpEvent& event);
    // A click at a point of a top view.
    MouseEventTrigger(IView* topView, const Vireo::CoordPoint& location, int32_t button, uint64_t modifiers, bool down);

    void PerformAction(Vireo::TNWindowModel& window) override;

    IView* GetTopView() const { return m_top.get(); }
    const Vireo::CoordPoint& GetLocation() const { return m_location; }
    bool IsButtonDown() const { return m_down; }

    // The window's collected notices go out now, without a pending scroll,
    // so the view tree shows the present data before a replay.
    static void SendPendingNotifications(Vireo::TNWindowModel& window);
    // A click on a top view: the button goes down and, unless the user still
    // holds a button (held), up again.
    static void ReplayClick(IView* top, const Vireo::CoordPoint& location, int32_t button, uint64_t modifiers,
        bool down, bool held);

private:
    IView::weak_ptr<> m_top;
    Vireo::CoordPoint m_location;
    int32_t m_button = 0;
    uint64_t m_modifiers = 0;
    bool m_down = false;
};
