#pragma once

namespace Vireo {

class TNFileUser;
class TNWindowModel;
struct TriggerState;

// An operation interrupted by a trigger script (error 3000), performed by
// the script runtime once the script has finished and allowed it.
class TriggerAction {
public:
    virtual ~TriggerAction() = default;
    virtual void PerformAction(TNWindowModel&) {}
    virtual void PerformAction(TNFileUser*) {}
    // Called instead of PerformAction when the trigger refused the event.
    virtual void Cleanup(const TriggerState&) {}
};

}
