#pragma once

#include "Trellis/TriggerAction.h"

// Leaving a popover by the keyboard that a trigger's script held back: the
// popover is left once the script allows it, and asked again while a
// trigger keeps holding it.
class ClosePopoverTriggerAction : public Vireo::TriggerAction {
public:
    void PerformAction(Vireo::TNWindowModel& window) override;
};
