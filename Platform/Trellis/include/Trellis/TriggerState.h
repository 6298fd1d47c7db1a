#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

class TNWindowModel;

// The event that started a trigger script, and what the script decided.
struct TriggerState {
    TNWindowModel* window = nullptr;
    int16_t event = 0;
    unistring value;
    // False when the trigger script refused the event (its exit result).
    bool allowed = true;
    // Keyboard events are queued, not delivered, while this is set.
    bool held = false;
    // For a panel switch: the tab or slide control and the panel now shown.
    uint32_t switchedContainer = 0;
    uint32_t switchedPanel = 0;

    // A panel switch's state hands what was switched on to the state of a
    // trigger queued behind it.
    void RelayOnPanelSwitchedInfo(TriggerState& to) const;
};

}
