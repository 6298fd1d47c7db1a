#pragma once

#include "Trellis/TriggerAction.h"

#include <cstdint>

class DSFileUser;

// Edits a layout from Manage Layouts again once the trigger script that
// interrupted the edit has ended; nothing when the file's window is gone.
class EditLayoutTrigger : public Vireo::TriggerAction {
public:
    EditLayoutTrigger(const DSFileUser& file, uint32_t layoutKey) : m_file(&file), m_layoutKey(layoutKey) {}
    void PerformAction(Vireo::TNWindowModel& window) override;

private:
    const DSFileUser* m_file;
    uint32_t m_layoutKey;
};
