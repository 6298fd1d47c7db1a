#pragma once

#include "Plinth/CoordGeometry.h"

class IEvent;
class IView;

// Finds the view that claims a press or a wheel turn (IEventPriorityView):
// the target itself at the event's point, else the front-most claiming
// view under the point, searched from a top view down.
class EventPriorityViewVisitor {
public:
    explicit EventPriorityViewVisitor(const IEvent& event);

    // Null when no view claims the event.
    IView* FindClaimingView(IView* target, IView* top) const;

private:
    bool Claims(IView* view) const;
    IView* Visit(IView* view) const;

    const IEvent& m_event;
    Vireo::CoordPoint m_root;
};
