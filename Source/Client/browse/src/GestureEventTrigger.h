#pragma once

#include "Lattice/IView.h"
#include "Trellis/TriggerAction.h"

class IGestureEvent;

// A gesture put off until a trigger script has run, sent again through the
// event system at its place.
class GestureEventTrigger : public Vireo::TriggerAction {
public:
    GestureEventTrigger(IView* eventView, const IGestureEvent& event);
    void PerformAction(Vireo::TNWindowModel& window) override;

private:
    IView::weak_ptr<> m_top;
    int32_t m_kind = 0;
    Vireo::CoordPoint m_location;
};
