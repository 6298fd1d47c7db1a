#pragma once

#include "Plinth/Error.h"
#include "Trellis/TriggerAction.h"

#include <cstdint>

// A command held back because leaving the active field first runs a
// trigger script; it runs once the trigger is done.
class UserCommandEvent : public Vireo::TriggerAction {
public:
    explicit UserCommandEvent(int commandID) : m_commandID(commandID) {}

    void PerformAction(Vireo::TNWindowModel& window) override;
    using Vireo::TriggerAction::PerformAction;
    int GetCommandID() const { return m_commandID; }

    // The gate a command passes before it acts: true when the active
    // object was left (the command may run now). A trigger that holds the
    // exit back (3000) queues the command to run after it.
    static bool ExitActive(Vireo::TNWindowModel& window, unsigned int commandID);
    // For a handler whose own attempt to leave the active object ended
    // with error: on 3000 queues the command and answers true.
    static bool QueueIfDeferred(Vireo::TNWindowModel* window, const Vireo::Error& error, unsigned int commandID);

private:
    int32_t m_commandID;
};
