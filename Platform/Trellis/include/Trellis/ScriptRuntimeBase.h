#pragma once

#include "Plinth/Error.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"
#include "Stratum/DBVarMap.h"
#include "Trellis/ScriptRuntimeModel.h"
#include "Trellis/TNScript.h"
#include "Trellis/TriggerAction.h"
#include "Trellis/TriggerState.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Vireo {

class TNSession;
class TNWindowModel;

// A frame of the script call stack.
struct ScriptStackElement {
    RefCountedObjPtr<TNScript> script;
    TNWindowModel* window = nullptr;
    unistring parameter;
    size_t nextStep = 0;
    unistring result;
    // The script's local variables ("$name").
    DBVarMap variables;
};

// The runtime that performs scripts for a session. Steps are handed one by
// one to PerformStep, which the application overrides for the steps that
// need its user interface; the base performs none itself and records them.
class ScriptRuntimeBase : public ScriptRuntimeModel {
public:
    // Error of a captured action when the trigger refused it.
    static constexpr int16_t kErrTriggerPending = 3000;
    // Answers of PerformStep (the application's convention).
    static constexpr int16_t kErrStepUnavailable = 3;
    static constexpr int16_t kErrNotUIStep = 4;

    explicit ScriptRuntimeBase(TNSession& session) : m_session(session) {}
    virtual ~ScriptRuntimeBase() = default;

    TNSession& GetSession() const { return m_session; }

    bool IsScriptRunning() const { return !m_stack.empty() && !m_paused; }
    bool IsScriptPaused() const { return m_paused; }
    // Running or paused.
    bool IsScript() const { return !m_stack.empty(); }
    bool IsTriggerPending() const { return !m_captured.empty(); }
    // Whether the user may abort the running script (Command-period, the
    // status area's Cancel). Every outermost script starts allowing it.
    bool IsUserAbort() const { return m_userAbort; }
    void SetUserAbort(bool b) { m_userAbort = b; }
    bool IsDialogMode() const { return m_dialogMode; }
    void SetDialogMode(bool b) { m_dialogMode = b; }
    bool SuppressesErrorDialogs() const { return m_suppressErrors; }
    void SetSuppressErrorDialogs(bool b) { m_suppressErrors = b; }
    bool IsWindowUpdatingFrozen() const { return m_frozen > 0; }
    // Releasing the last freeze tells the update subject's observers.
    void FreezeWindowUpdating(bool freeze);
    // Set while updates wait for a freeze to end.
    bool IsUpdatePending() const { return m_updatePending; }
    void SetUpdatePending(bool pending) { m_updatePending = pending; }
    NotificationSubject& GetUpdateSubject() { return m_updateSubject; }
    bool IsRunningWithFullAccess() const { return m_fullAccess; }
    void SetRunWithFullAccess(bool b) { m_fullAccess = b; }

    // The id of the step being performed, 0 between steps.
    int16_t GetCurrentStepID() const { return m_currentStep; }

    const Error& GetLastError() const { return m_lastError; }
    void SetLastError(const Error& e) { m_lastError = e; }

    // Runs a script in a window (or queues it behind the running one when
    // queue is set). Error 104 when the window's file has no such script.
    // The called frame is handed out through outElement while it runs.
    // The locals given become the called script's variables before its
    // first step (locals is left empty).
    Error CallScript(TNWindowModel* window, TNScript::Key script, const unistring& parameter, int16_t control,
        bool queue, TriggerState* state, ScriptStackElement** outElement, bool fromTrigger,
        DBVarMap* locals = nullptr);
    // Runs the scripts queued while another ran.
    void StartQueuedScripts();
    void PauseScript() { if (IsScript()) m_paused = true; }
    void ResumeScript();
    // Leaves the current script at its next step.
    void AbortScript() { m_abortRequested = true; }
    void SuspendScript() { m_paused = IsScript(); }
    void Shutdown();

    // Keeps an interrupted operation until the trigger script ends; the
    // runtime then performs it (allowed) or cleans it up (refused).
    void CaptureTriggerAction(std::unique_ptr<TriggerAction> action, const void* activeObjectState, bool forWindow);
    // Replays the captured actions on window (or the file user when none).
    void PerformTriggerActions(TNWindowModel* window, TNFileUser* fileUser, const TriggerState& state);
    // The innermost trigger state; with create, one is made when none runs.
    TriggerState* FindTriggerState(bool create);

    // What the base has performed: the step ids in order.
    const std::vector<int16_t>& GetPerformedSteps() const { return m_performed; }

protected:
    // Performs one step; answers an error (0 to go on).
    virtual Error PerformStep(ScriptStackElement& frame, const TNScriptStep& step);
    // For steps performed one at a time outside a script's run (a button's
    // single step); Run sets it for the steps of a script.
    void SetCurrentStepID(int16_t id) { m_currentStep = id; }

private:
    Error Run(ScriptStackElement& frame);

    struct Queued {
        TNWindowModel* window;
        TNScript::Key script;
        unistring parameter;
    };

    TNSession& m_session;
    std::vector<std::unique_ptr<ScriptStackElement>> m_stack;
    std::deque<Queued> m_queue;
    std::vector<std::unique_ptr<TriggerAction>> m_captured;
    std::vector<TriggerState> m_triggerStates;
    std::vector<int16_t> m_performed;
    Error m_lastError;
    int m_frozen = 0;
    int16_t m_currentStep = 0;
    bool m_updatePending = false;
    NotificationSubject m_updateSubject;
    bool m_paused = false;
    bool m_userAbort = true;
    bool m_abortRequested = false;
    bool m_dialogMode = false;
    bool m_suppressErrors = false;
    bool m_fullAccess = false;
};

}
