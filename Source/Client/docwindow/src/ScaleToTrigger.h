#pragma once

#include "Trellis/TriggerAction.h"

// A zoom interrupted by a trigger script, zoomed again once it allowed it.
class ScaleToTrigger : public Vireo::TriggerAction {
public:
    explicit ScaleToTrigger(float factor) : m_factor(factor) {}
    void PerformAction(Vireo::TNWindowModel& window) override;
    float GetFactor() const { return m_factor; }

private:
    float m_factor;
};
