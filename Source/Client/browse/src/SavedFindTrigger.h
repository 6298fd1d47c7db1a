#pragma once

#include "Trellis/TriggerAction.h"

#include <cstdint>

// A saved find chosen while a trigger script had to run first: performed
// (or loaded) again in the window afterwards, by the saved finds of the
// window's file.
class SavedFindTrigger : public Vireo::TriggerAction {
public:
    SavedFindTrigger(int64_t id, bool perform) : m_id(id), m_perform(perform) {}
    void PerformAction(Vireo::TNWindowModel& window) override;

private:
    int64_t m_id;
    bool m_perform;
};
