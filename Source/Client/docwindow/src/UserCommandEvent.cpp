/*
 * Carries a command that must wait for a pending script trigger. ExitActive ends the active edit
 * first; if that reports a pending trigger, QueueIfDeferred hands the runtime a new event holding
 * the command's ID, and PerformAction issues the command from it.
 */
#include "docwindow/UserCommandEvent.h"

#include "app/AppCommand.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <memory>

namespace {

Vireo::ScriptRuntimeBase* RuntimeOf(Vireo::TNWindowModel& window)
{
    return window.GetFileUser().GetScriptRuntime();
}

}

void UserCommandEvent::PerformAction(Vireo::TNWindowModel& window)
{
    AppExecuteCommand(dynamic_cast<TNDocWindow*>(&window), unsigned(m_commandID), Scripted::No, Confirm::Yes);
}

// On false the caller must not run the command: leaving the edit failed, or the command is queued
// and will run later.
bool UserCommandEvent::ExitActive(Vireo::TNWindowModel& window, unsigned int commandID)
{
    // The edit is kept: a command never drops what the user typed.
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    Vireo::Error error = entry.ExitObject(true);
    if (!error)
        if (Vireo::ActiveObjectBase* popover = entry.GetActiveObject())
            error = popover->ExitPopover(false);
    QueueIfDeferred(&window, error, commandID);
    return !error;
}

bool UserCommandEvent::QueueIfDeferred(Vireo::TNWindowModel* window, const Vireo::Error& error, unsigned int commandID)
{
    // True reports a pending trigger, even when there is no window or runtime to queue with.
    if (error.Code() != Vireo::ScriptRuntimeBase::kErrTriggerPending)
        return false;
    if (Vireo::ScriptRuntimeBase* runtime = window ? RuntimeOf(*window) : nullptr)
        runtime->CaptureTriggerAction(std::make_unique<UserCommandEvent>(int(commandID)), nullptr, true);
    return true;
}
