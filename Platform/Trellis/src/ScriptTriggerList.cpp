/*
 * Keeps script triggers in the order they were added and looks them up by event id. Setting one
 * whose id is present replaces it in place.
 */
#include "Trellis/ScriptTriggerList.h"

#include <algorithm>

namespace Vireo {

void ScriptTriggerList::GetScriptTriggerIDs(std::vector<uint16_t>& out) const
{
    out.clear();
    for (const ScriptTrigger& t : m_triggers)
        out.push_back(t.GetID());
}

// A trigger without a script is reported as null unless includeEmpty is set. The pointer must not
// be kept across changes to the list.
const ScriptTrigger* ScriptTriggerList::GetScriptTrigger(uint16_t id, bool includeEmpty) const
{
    for (const ScriptTrigger& t : m_triggers)
        if (t.GetID() == id)
            return includeEmpty || t.HasScript() ? &t : nullptr;
    return nullptr;
}

void ScriptTriggerList::SetScriptTrigger(const ScriptTrigger& trigger)
{
    for (ScriptTrigger& t : m_triggers)
        if (t.GetID() == trigger.GetID()) {
            t = trigger;
            return;
        }
    m_triggers.push_back(trigger);
}

void ScriptTriggerList::RemoveScriptTrigger(uint16_t id)
{
    std::erase_if(m_triggers, [id](const ScriptTrigger& t) { return t.GetID() == id; });
}

}
