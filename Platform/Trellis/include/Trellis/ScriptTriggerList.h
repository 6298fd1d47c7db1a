#pragma once

#include "Trellis/ScriptTrigger.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// The triggers of one layout, layout object or file, at most one an event,
// in the order they were first set.
class ScriptTriggerList {
public:
    // The events that have a trigger, in order.
    void GetScriptTriggerIDs(std::vector<uint16_t>& out) const;
    // The trigger of an event, null when none; without includeEmpty also
    // null for one that names no script.
    const ScriptTrigger* GetScriptTrigger(uint16_t id, bool includeEmpty = true) const;
    // Adds the trigger, or replaces the one of its event.
    void SetScriptTrigger(const ScriptTrigger& trigger);
    void RemoveScriptTrigger(uint16_t id);

    const std::vector<ScriptTrigger>& GetTriggers() const { return m_triggers; }
    bool IsEmpty() const { return m_triggers.empty(); }
    friend bool operator==(const ScriptTriggerList&, const ScriptTriggerList&) = default;

private:
    std::vector<ScriptTrigger> m_triggers;
};

}
