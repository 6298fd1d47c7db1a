#pragma once

#include "Trellis/TriggerAction.h"

#include <cstdint>

// A move to a record or page interrupted by a trigger script; replayed only
// while the window is still in the mode it was captured in.
class NavigateTrigger : public Vireo::TriggerAction {
public:
    NavigateTrigger(int32_t mode, int64_t value) : m_mode(mode), m_value(value) {}
    void PerformAction(Vireo::TNWindowModel& window) override;
    int64_t GetValue() const { return m_value; }

private:
    int32_t m_mode;
    int64_t m_value;
};
