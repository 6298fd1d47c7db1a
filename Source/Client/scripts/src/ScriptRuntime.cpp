#include "scripts/ScriptRuntime.h"

#include "app/CTNNovaApp.h"
#include "dialogs/UserCancel.h"
#include "Lattice/EventSystem.h"

#include "docwindow/DSDocWindow.h"
#include "docwindow/NotificationConsolidator.h"
#include "scripts/ScriptingManager.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/CTNPropertySheet.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace {

constexpr int16_t kErrDialogCode = 903;
constexpr int16_t kErrFindReplaceCode = 905;
constexpr int16_t kOpenFindReplaceStep = 129;
constexpr int16_t kFirstAppStep = 11;
constexpr int16_t kPastAppSteps = 185;

// Steps whose command this application does not offer.
constexpr int16_t kNotOffered[] = { 64, 65, 78, 84, 88, 96, 113, 117, 163, 166, 170, 171, 172, 183, 184 };

struct Mapping {
    int16_t to;
    std::initializer_list<int16_t> from;
};

const Mapping kErrorMap[] = {
    { 816, { 2000 } },
    { 806, { 2001, 2016, 2017 } },
    { 301, { 2002, 2003, 2036 } },
    { 200, { 2004 } },
    { 2, { 2005, 2006, 2013 } },
    { 101, { 2007 } },
    { 600, { 2011, 2012, 2014, 2015, 2051 } },
    { 3, { 2022, 2046 } },
    { 700, { 2030 } },
    { 511, { 2031 } },
    { 708, { 2032 } },
    { 408, { 2033 } },
    { 201, { 2037, 2038 } },
    { 413, { 2039 } },
    { 131, { 2041, 2042 } },
    { 6, { 2044 } },
};

}

bool ScriptRuntime::OkToPerformScript()
{
    return !ScriptingManager::TheManager().OkToPerformScript();
}

bool ShouldQueueKeyboardEvents(ScriptRuntime* runtime)
{
    if (!runtime)
        return false;
    const Vireo::TriggerState* trigger = runtime->GetActiveTriggerState();
    if (trigger && trigger->held)
        return true;
    if (runtime->IsScriptRunning() || runtime->IsTriggerPending())
        return true;
    if (runtime->IsScriptPaused())
        return false;
    return trigger || runtime->IsKeyboardHold();
}

void ScriptRuntime::OnIdle()
{
    EventSystem& events = EventSystem::Get();
    if (!events.AnyMouseButtonDown())
        SetSkipScriptRuntime(false);
    if (m_skipIdle && (IsScriptPaused() || IsTriggerPending()))
        return;
    DSScriptRuntimeBase::OnIdle();
    if (ShouldQueueKeyboardEvents(this) || !events.IsKeyboardEventQueueing())
        return;
    events.SetKeyboardEventQueueing(false);
    events.ProcessKeyboardEventQueue();
}

bool ScriptRuntime::OnStepCheck()
{
    if (!IsScriptRunning())
        return false;
    m_debuggerUpdatePending = true;
    if (IsUserAbort() && !IsTriggerPending() && PollCmdPeriod())
        AbortScript();
    return false;
}

void ScriptRuntime::OnRunStateChange(bool running)
{
    EventSystem& events = EventSystem::Get();
    const bool queue = ShouldQueueKeyboardEvents(this);
    events.SetKeyboardEventQueueing(queue);
    if (!queue)
        events.ProcessKeyboardEventQueue();
    CTNNovaApp::SetIdleTimer();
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
    // A negative id is the same step.
    const int16_t id = int16_t(std::abs(int(step.id)));
    if (id < kFirstAppStep || id >= kPastAppSteps)
        return Vireo::Error(kErrNotUIStep);
    if (std::find(std::begin(kNotOffered), std::end(kNotOffered), id) != std::end(kNotOffered))
        return Vireo::Error(kErrStepUnavailable);
    switch (id) {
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

Vireo::Error ScriptRuntime::MapError(const Vireo::Error& error) const
{
    const Vireo::Error mapped = DSScriptRuntimeBase::MapError(error);
    for (const Mapping& m : kErrorMap)
        if (std::find(m.from.begin(), m.from.end(), mapped.Code()) != m.from.end())
            return Vireo::Error(m.to);
    return mapped;
}

bool ScriptRuntime::NeverSuppressError(const Vireo::Error& error) const
{
    if (DSScriptRuntimeBase::NeverSuppressError(error))
        return true;
    if (CTNDialog::m_nDlogCount > 0 || CTNPropertySheet::m_nPanelCount > 0)
        return true;
    switch (error.Code()) {
    case kErrDialogCode:
    case 2000:
    case 2001:
    case 2016:
    case 2017:
        return true;
    case kErrFindReplaceCode:
        return std::abs(int(GetCurrentStepID())) == kOpenFindReplaceStep;
    default:
        return false;
    }
}
