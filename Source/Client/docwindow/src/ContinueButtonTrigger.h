#pragma once

#include "Trellis/TriggerAction.h"

// A Continue interrupted by a trigger script.
class ContinueButtonTrigger : public Vireo::TriggerAction {
public:
    ContinueButtonTrigger(bool constrain, bool extend) : m_constrain(constrain), m_extend(extend) {}
    void PerformAction(Vireo::TNWindowModel& window) override;

private:
    bool m_constrain;
    bool m_extend;
};
