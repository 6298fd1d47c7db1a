/*
 * Closes the open popover of a document window; a window of another class is left alone. When the
 * exit reports a pending trigger, a fresh action is handed to the script runtime to capture, and
 * other results go to ReportError.
 */
#include "browse/ClosePopoverTriggerAction.h"

#include "docwindow/PopoverExit.h"
#include "docwindow/TNDocWindow.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include <memory>

void ClosePopoverTriggerAction::PerformAction(Vireo::TNWindowModel& window)
{
    auto* doc = dynamic_cast<TNDocWindow*>(&window);
    if (!doc)
        return;
    const Vireo::Error error = ExitOpenPopover(*doc, true);
    // A pending trigger is a delay and not a failure, so it must return before the report.
    if (error.Code() == Vireo::ScriptRuntimeBase::kErrTriggerPending) {
        if (Vireo::ScriptRuntimeBase* runtime = window.GetSession().GetScriptRuntime())
            runtime->CaptureTriggerAction(std::make_unique<ClosePopoverTriggerAction>(), nullptr, true);
        return;
    }
    LayoutObjectBehavior::ReportError(window, error.Code());
}
