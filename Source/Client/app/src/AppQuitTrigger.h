#pragma once

#include "Trellis/TriggerAction.h"

// The quit command, performed again once a trigger script has run.
class AppQuitTrigger : public Vireo::TriggerAction {
public:
    void PerformAction(Vireo::TNWindowModel&) override;
    void PerformAction(Vireo::TNFileUser*) override;
};
