#pragma once

#include "Trellis/LayoutObject.h"
#include "Trellis/TriggerAction.h"

#include <cstdint>

namespace Vireo {

// Entering an object that a trigger script held back: done once the
// script allowed it, and only while the window is still on the record
// it was asked for.
class GotoObjectTrigger : public TriggerAction {
public:
    GotoObjectTrigger(LayoutObject::Key key, int16_t repetition, int64_t portalRow, uint64_t recordID)
        : m_key(key), m_repetition(repetition), m_portalRow(portalRow), m_recordID(recordID) {}
    void PerformAction(TNWindowModel& window) override;

private:
    LayoutObject::Key m_key;
    int16_t m_repetition;
    int64_t m_portalRow;
    uint64_t m_recordID;
};

}
