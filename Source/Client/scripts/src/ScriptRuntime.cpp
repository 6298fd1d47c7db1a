#include "scripts/ScriptRuntime.h"

#include "docwindow/DSDocWindow.h"
#include "docwindow/NotificationConsolidator.h"
#include "scripts/ScriptingManager.h"
#include "Trellis/TNWindowModel.h"

bool ScriptRuntime::OkToPerformScript()
{
    return !ScriptingManager::TheManager().OkToPerformScript();
}

void ScriptRuntime::OnRunStateChange(bool running)
{
    DSScriptRuntimeBase::OnRunStateChange(running);
    if (IsScript())
        return;
    // All script activity ended: a freeze does not outlast it.
    SetWindowUpdatingFrozen(false, false);
    if (!IsWindowUpdateRequested())
        return;
    SetWindowUpdateRequested(false);
    if (Vireo::TNWindowModel* window = GetWindow(true))
        window->RefreshWindow();
}

Vireo::Error ScriptRuntime::DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step)
{
    switch (step.id) {
    case kFreezeWindowStep:
        DoFreezeWindow();
        return {};
    case kRefreshWindowStep:
        if (Vireo::TNWindowModel* window = GetWindow(true))
            return DoRefreshWindow(*window);
        return {};
    case kScrollWindowStep:
        DoScrollWindow();
        return {};
    default:
        return DSScriptRuntimeBase::DispatchStep(frame, step);
    }
}

Vireo::Error ScriptRuntime::DoRefreshWindow(Vireo::TNWindowModel& window)
{
    SetWindowUpdatingFrozen(false, false);
    window.RefreshWindow();
    return {};
}

void ScriptRuntime::DoFreezeWindow()
{
    SetWindowUpdatingFrozen(IsScriptRunning(), false);
    if (auto* window = dynamic_cast<DSDocWindow*>(GetWindow(true)))
        window->GetConsolidator().OnAllChange();
}
