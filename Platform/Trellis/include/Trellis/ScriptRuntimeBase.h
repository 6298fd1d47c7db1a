#pragma once

#include "Plinth/Error.h"
#include "Plinth/Geometry.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBVarMap.h"
#include "Trellis/ActiveObjectState.h"
#include "Trellis/ScriptRuntimeModel.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNScript.h"
#include "Trellis/TriggerAction.h"
#include "Trellis/TriggerState.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vireo {

class TNODBCConnProfile;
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
    // A button's single step rather than a script.
    bool command = false;
    // The layout the window showed when the script started.
    uint32_t originalLayout = 0;
    // Whether the frame may be stopped between its steps (a button's
    // single step may not).
    bool MayStop() const { return !command; }
    // The calculations of its steps as parsed the first time they ran, by
    // step index and setting, with the occurrence they were parsed in.
    struct Parsed {
        uint64_t context = 0;
        DBCalcFormula formula;
        // Field definitions read once for every record the step sees.
        std::unique_ptr<DBCalcFormula::Cache> cache = std::make_unique<DBCalcFormula::Cache>();
    };
    std::map<std::pair<size_t, uint16_t>, Parsed> parsed;
};

// The runtime that performs scripts for a session. The engine runs the
// step loop and the call stack and asks the application through the hooks
// below (in the order of the engine's table) for what needs its windows.
class ScriptRuntimeBase : public ScriptRuntimeModel {
public:
    // Error of a captured action when the trigger refused it.
    static constexpr int16_t kErrTriggerPending = 3000;
    // Answers of the hooks: the command is not available, or the step is
    // not one of the user interface (the engine performs it itself).
    static constexpr int16_t kErrStepUnavailable = 3;
    static constexpr int16_t kErrNotUIStep = 4;
    // A control structure of the script is not closed.
    static constexpr int16_t kErrBadStructure = 3703;

    // The steps the engine performs itself.
    enum EngineStep : int16_t {
        kStepPerformScript = 1,
        kStepGoToLayout = 6,
        kStepNewRecord = 7,
        kStepDeleteAllRecords = 10,
        kStepGoToRecord = 16,
        kStepUnsortRecords = 21,
        kStepShowAllRecords = 23,
        kStepOmitRecord = 25,
        kStepPerformFind = 28,
        kStepSortRecords = 39,
        kStepIf = 68,
        kStepElse = 69,
        kStepEndIf = 70,
        kStepLoop = 71,
        kStepExitLoopIf = 72,
        kStepEndLoop = 73,
        kStepCommitRecords = 75,
        kStepPauseResume = 62,
        kStepSetField = 76,
        kStepSetVariable = 141,
        kStepAllowUserAbort = 85,
        kStepComment = 89,
        kStepSetErrorCapture = 86,
        kStepGoToPortalRow = 99,
        kStepExitScript = 103,
        kStepHaltScript = 104,
        kStepElseIf = 125,
        kStepRelogin = 138,
    };
    // Go to Layout's option: the layout the script started on, not a named one.
    static constexpr uint16_t kOriginalLayout = 1;
    // Calculations of Re-Login without dialog: the account and its password.
    static constexpr uint16_t kReloginAccount = 16;
    static constexpr uint16_t kReloginPassword = 17;

    explicit ScriptRuntimeBase(TNSession& session) : m_session(session) {}
    virtual ~ScriptRuntimeBase() = default;

    // The engine's hooks.
    virtual bool IsUIBlocked() const { return IsScriptRunning() && !IsCommand(); }
    virtual bool IsServerAbort() const { return false; }
    virtual void SetScriptAnimation(bool on) { m_animation = on; }
    // Leaves the current script at its next step.
    virtual void AbortScript() { m_abortRequested = true; }
    // Stops every script and drops the queued ones.
    virtual void HaltScript();
    // Starts the queued scripts, then performs (or cleans up) the actions
    // captured for the trigger script that ran last.
    virtual void OnIdle();
    virtual void OnCloseFile(TNFileUser& file) { (void)file; }
    // The seconds the current pause lasts (below 0: until the user goes on).
    virtual double GetPauseTime() const { return m_pauseTime; }
    virtual bool GetConfirmation(const unistring& message) { (void)message; return true; }
    virtual Error ExecuteScriptStep(const TNScriptStep& step) { (void)step; return Error(kErrStepUnavailable); }
    virtual Error DoToggleStatusArea(int16_t how) { (void)how; return Error(kErrStepUnavailable); }
    virtual Error DoToggleTextRuler(int16_t how) { (void)how; return Error(kErrStepUnavailable); }
    virtual Error Run() { StartQueuedScripts(); return {}; }
    virtual void ExitModalWindowState() {}
    virtual void EnterModalWindowState() {}
    virtual bool AllowTriggers() const { return TriggersEnabled(); }
    virtual bool AllowFileTriggers() const { return GetMasterTriggerSwitch(); }
    virtual bool SharedErrorsThatCauseConfirmAlert(const Error& error) const { (void)error; return false; }
    virtual bool RetrySendingMail() { return false; }
    virtual void SetSkipScriptRuntime(bool skip) { (void)skip; }
    // Links the control steps of a script before it runs. The engine follows
    // the links as they stand (a step left unlinked ends the script with
    // 3703); the application scans them.
    virtual Error LinkSteps(TNScript& script) { (void)script; return {}; }
    virtual Error DispatchStep(ScriptStackElement& frame, const TNScriptStep& step);
    virtual void PostDispatchStep(ScriptStackElement& frame, const TNScriptStep& step, Error& error);
    virtual Error MapError(const Error& error) const { return error; }
    // Whether the error is shown even while the script captures errors.
    virtual bool NeverSuppressError(const Error& error) const { (void)error; return false; }
    virtual void DoRunLoop() { ++m_runLoopPasses; }
    virtual void OnRunStateChange(bool running) { (void)running; }
    virtual void OnAbortStateChange(bool aborting) { (void)aborting; }
    virtual void OnDebugStateChange(bool debugging) { (void)debugging; }
    virtual void OnWindowCreate(TNWindowModel& window) { (void)window; }
    virtual void OnDebugPreCleanup() {}
    virtual void OnDebugCleanup() {}
    virtual bool OnStepCheck() { return false; }
    virtual void OnSetLastError(const Error& error) { (void)error; }
    // A script started from the queue (a trigger's, or one asked for while
    // another ran) ended with the error: no caller is left to show it.
    virtual void OnFinalScriptResult(const Error& error) { (void)error; }
    virtual void CheckError(Error& error) { (void)error; }
    virtual bool SpecifyRecordNumber(int64_t& number) { (void)number; return true; }
    virtual bool OkToPerformScript() { return true; }
    virtual Error DoUndoRedo(int16_t what) { (void)what; return Error(kErrStepUnavailable); }
    // Re-Login: the window's file under another account, asked for with the
    // login dialog or named by the step's calculations without it.
    virtual Error DoRelogin();
    virtual Error DoCreateWindow() { return Error(kErrStepUnavailable); }
    virtual Error DoSendMail() { return Error(kErrStepUnavailable); }
    virtual Error DoRefreshWindow(TNWindowModel& window) { (void)window; return Error(kErrStepUnavailable); }
    virtual Error DoRefreshObject(TNWindowModel& window, bool refreshPortalRecords)
    {
        (void)window, (void)refreshPortalRecords;
        return Error(kErrStepUnavailable);
    }
    virtual Error DoAskOpenFile() { return Error(kErrStepUnavailable); }
    virtual Error DoGoToPortalRow() { return Error(kErrStepUnavailable); }
    virtual Error DoChangePassword() { return Error(kErrStepUnavailable); }
    // The engine's hooks for its steps' dialogs: the two passwords of a
    // change of the account's password, an address to insert from, an SQL
    // statement (of the profile while the step runs); 1 when cancelled.
    virtual Error DoChangePasswordUI(unistring& oldPassword, unistring& newPassword)
    {
        (void)oldPassword, (void)newPassword;
        return Error(kErrStepUnavailable);
    }
    virtual Error DoQuickFind() { return Error(kErrStepUnavailable); }
    virtual Error DoClosePopover(TNWindowModel& window) { (void)window; return Error(kErrStepUnavailable); }
    virtual Error DoZoomLevel() { return Error(kErrStepUnavailable); }
    virtual Error DoInstallFile() { return Error(kErrStepUnavailable); }
    virtual Error DoInsertFromDevice() { return Error(kErrStepUnavailable); }
    virtual Error DoAVPlayerOperation() { return Error(kErrStepUnavailable); }
    virtual Error DoInsertFromURLUI(unistring& url) { (void)url; return Error(kErrStepUnavailable); }
    virtual Error DoExecuteSQLUI(unistring& query, TNODBCConnProfile* profile)
    {
        (void)query, (void)profile;
        return Error(kErrStepUnavailable);
    }
    virtual Error DoToggleTouchKeyboard() { return Error(kErrStepUnavailable); }
    virtual Error DoToggleMenubar() { return Error(kErrStepUnavailable); }
    // After the engine's table, so views below the application can ask:
    // the application's window-update freeze and the subject that tells
    // of its changes (none here).
    virtual bool IsWindowUpdatingFrozen() const { return false; }
    virtual NotificationSubject* GetFreezeSubject() { return nullptr; }

    TNSession& GetSession() const { return m_session; }

    bool IsScriptRunning() const { return !m_stack.empty() && !m_paused; }
    bool IsScriptPaused() const { return m_paused; }
    // The pause is one a trigger's script made: user input waits for it.
    bool IsTriggerAutoPaused() const { return m_paused && m_autoPaused; }
    // Running or paused.
    bool IsScript() const { return !m_stack.empty(); }
    // The current frame is a command (a button's single step).
    bool IsCommand() const { return !m_stack.empty() && m_stack.back()->command; }
    bool IsTriggerPending() const { return !m_captured.empty(); }
    // Whether the user may abort the running script (Command-period, the
    // status area's Cancel). Every outermost script starts allowing it.
    bool IsUserAbort() const { return m_userAbort; }
    void SetUserAbort(bool b) { m_userAbort = b; }
    bool IsDialogMode() const { return m_dialogMode; }
    void SetDialogMode(bool b) { m_dialogMode = b; }
    bool SuppressesErrorDialogs() const { return m_suppressErrors; }
    void SetSuppressErrorDialogs(bool b) { m_suppressErrors = b; }
    bool IsRunningWithFullAccess() const { return m_fullAccess; }
    void SetRunWithFullAccess(bool b) { m_fullAccess = b; }
    // Commands chosen from a context menu are deferred into a trigger
    // action while this is set.
    bool IsDeferring() const { return m_deferring; }
    void SetDeferring(bool b) { m_deferring = b; }
    bool GetScriptAnimation() const { return m_animation; }
    // Keystroke triggers fire only while this is set.
    bool GetAllowKeystrokeTrigger() const { return m_allowKeystroke; }
    void SetAllowKeystrokeTrigger(bool b) { m_allowKeystroke = b; }
    // Asks for a window update at the next run-state change.
    bool IsWindowUpdateRequested() const { return m_updateRequested; }
    void SetWindowUpdateRequested(bool b) { m_updateRequested = b; }
    // How often the engine's run loop was driven.
    uint64_t GetRunLoopPasses() const { return m_runLoopPasses; }

    // The window of the current frame; with orFront, the session's front
    // window when no script runs.
    TNWindowModel* GetWindow(bool orFront) const;
    // The step being performed (null between steps), its main option (for
    // Scroll Window the scroll command) and its option bits.
    const TNScriptStep* GetCurrentStep() const { return m_step; }
    uint16_t GetCurrentStepOption() const { return m_step ? m_step->option : 0; }
    int16_t GetStepScrollOption() const { return int16_t(GetCurrentStepOption()); }
    uint32_t GetCurrentStepFlags() const { return m_step ? m_step->optionBits : 0; }
    // Solves calculation setting of the current step on the current record
    // of the script's window into the scratch value (empty when the step
    // has no such calculation). It sees the script's variables and the
    // session's Get(LastMessageChoice); a script's step parses each of its
    // calculations once.
    Error SolveCalculation(uint16_t setting);
    // The running step is set to show no dialog.
    bool IsStepWithoutDialog() const { return GetCurrentStepFlags() & TNScriptStep::kWithoutDialog; }
    DBData& GetScratchData() { return m_scratch; }

    // The frame running now, or null.
    ScriptStackElement* GetCurrentElement() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    // Some frame of the call stack runs the script.
    bool IsScriptInRuntimeStack(const TNScript& script) const
    {
        for (const auto& frame : m_stack)
            if (frame->script.get() == &script)
                return true;
        return false;
    }
    // A request to pause before the next step: the flag and either request
    // byte set it.
    void SetStepPauseRequest(bool on, uint8_t stepInto = 1, uint8_t stepOver = 0)
    {
        m_stepPause = { on, stepInto, stepOver };
    }
    bool IsStepPauseRequested() const { return m_stepPause.on && (m_stepPause.stepInto || m_stepPause.stepOver); }

    // Enters the field the running step names (its field setting) in the
    // window; nothing when it names none. Error 102 when the window's
    // layout does not show the field, else the entry's own error.
    Error DoGoToField(TNWindowModel& window);
    // The target of a go-to step (first, last, previous, next, by
    // calculation) from current, counted from 1 within minimum and
    // maximum. Past either end the step either leaves its loop (exitLoop;
    // "exit after last" of next and previous) or fails with 101.
    Error GetGotoValue(int64_t current, int64_t minimum, int64_t maximum, int64_t& target, bool& exitLoop);
    // Continues after the End Loop of the running step's innermost loop
    // (nothing outside a loop).
    void ProcessExitLoop();
    // The window the running step's window reference names: the one
    // whose name its window-name calculation gives, else the script's.
    // Null when none has that name.
    TNWindowModel* GetLimitWindow(int16_t which);
    // Overwrites the parts of rect that the running step gives: bits 1
    // height, 2 width, 4 top, 8 left. Error 5 for a part that is not a
    // number; the parts before it are kept.
    enum WindowRectBits : uint16_t { kRectHeight = 1, kRectWidth = 2, kRectTop = 4, kRectLeft = 8 };
    Error GetSpecifiedWindowRect(XRect& rect, uint16_t& bits);
    // Sets a script variable: "$name" of the running script, "$$name" of
    // the session. Error 5 for a name of neither kind.
    Error DoSetVariable(const unistring& name, const DBData& value);

    // The id of the step being performed, 0 between steps.
    int16_t GetCurrentStepID() const { return m_currentStep; }

    const Error& GetLastError() const { return m_lastError; }
    void SetLastError(const Error& e)
    {
        m_lastError = e;
        OnSetLastError(e);
    }
    // The button that closed the last Show Custom Dialog: 1 to 3, 0 none.
    int16_t GetLastMessageChoice() const { return m_lastMessageChoice; }
    void SetLastMessageChoice(int16_t choice) { m_lastMessageChoice = choice; }
    // The global variables ("$$name") of the session's scripts.
    DBVarMap& GetGlobalVariables() { return m_globals; }

    // Runs a script in a window (or queues it behind the running one when
    // queue is set). A trigger's script with its trigger state waits for
    // the next idle pass, so that the action the trigger holds back can be
    // captured first. Error 104 when the window's file has no such script,
    // 1 when the application does not let it start.
    // The called frame is handed out through outElement while it runs.
    // The locals given become the called script's variables before its
    // first step (locals is left empty).
    Error CallScript(TNWindowModel* window, TNScript::Key script, const unistring& parameter, int16_t control,
        bool queue, TriggerState* state, ScriptStackElement** outElement, bool fromTrigger,
        DBVarMap* locals = nullptr);
    // Runs a button's single step on the window as a command of its own
    // (a frame that may not be stopped between steps), with the object
    // store the step's object names refer to. A step with id 0 does
    // nothing. Error 1 when the application does not let it start.
    Error CallStep(TNWindowModel* window, const TNScriptStep& step);
    // Runs the scripts queued while another ran.
    void StartQueuedScripts();
    // Drops the scripts queued for a window that goes away.
    void ForgetWindow(const TNWindowModel& window);
    // Queues a trigger's script for an event of the window, to run at the
    // next idle pass with the trigger's parameter calculation solved now on
    // the window's current record. Nothing happens with triggers switched
    // off, or for a trigger that names no script of the window's own file or
    // does not fire in the window's mode, nor while a trigger's script
    // runs. Error of a parameter that does not solve, 104 for a script the
    // file does not have.
    // A panel switch passes the control and the panel now shown.
    Error FireScriptTrigger(TNWindowModel& window, const ScriptTrigger* trigger, uint32_t switchedContainer = 0,
        uint32_t switchedPanel = 0);
    // The same, run at once: for an event after which the window is gone.
    Error RunScriptTriggerNow(TNWindowModel& window, const ScriptTrigger* trigger);
    // The file that holds a trigger's script: the window's own, or the file
    // its file reference names. A reference keeps no path this engine could
    // open, so another file's script is not available: error 100.
    Error ResolveScriptFile(TNWindowModel& window, const ScriptTrigger& trigger, TNFileUser*& out) const;
    // Solves a trigger's parameter calculation on the window's current
    // record into text (empty for none).
    Error SolveTriggerParameter(TNWindowModel& window, const ScriptTrigger& trigger, unistring& out) const;
    // Pauses the running script, indefinitely (seconds below 0) or for the
    // seconds given; continuable: the user's Continue may end the pause.
    void PauseScript(bool continuable = true, double seconds = -1.0);
    void ResumeScript();
    // Pause/Resume Script: pauses until the user goes on (Continue, Cancel)
    // or, with the for-duration option, until the seconds of the step's
    // value have passed. Error 5 for a duration that is not a number.
    Error DoPauseResume();
    static constexpr uint16_t kPauseForDuration = 2;
    bool IsPauseContinuable() const { return m_paused && m_pauseContinuable; }
    // Counts the pauses made, so that a view can tell a new pause apart.
    uint32_t GetPauseCount() const { return m_pauseCount; }
    void SuspendScript() { if (IsScript()) m_paused = true; }
    void Shutdown();

    // Keeps an interrupted operation until the trigger script ends; the
    // runtime then performs it (allowed) or cleans it up (refused).
    void CaptureTriggerAction(std::unique_ptr<TriggerAction> action, const void* activeObjectState, bool forWindow);
    // Keeps where data entry stood when an operation was interrupted by a
    // trigger, for the operation to go on from there when it runs again.
    void CaptureActiveState(const ActiveObjectState& state) { m_capturedState = state; }
    std::optional<ActiveObjectState> TakeCapturedActiveState() { return std::exchange(m_capturedState, std::nullopt); }
    // Replays the captured actions on window (or the file user when none).
    void PerformTriggerActions(TNWindowModel* window, TNFileUser* fileUser, const TriggerState& state);
    // The action being performed or cleaned up now (until it clears
    // itself), else the one last captured for the running trigger.
    TriggerAction* GetActiveTriggerAction() const
    {
        return m_activeAction ? m_activeAction : m_captured.empty() ? nullptr : m_captured.back().get();
    }
    void ClearActiveTriggerAction();
    // The innermost trigger state; with create, one is made when none runs.
    TriggerState* FindTriggerState(bool create);
    // The trigger state of the running trigger script, or null.
    TriggerState* GetActiveTriggerState() { return m_triggerStates.empty() ? nullptr : &m_triggerStates.back(); }
    // The state of the trigger script queued first, or null.
    TriggerState* BottomQueuedTriggerState();

    // What the base has performed: the step ids in order.
    const std::vector<int16_t>& GetPerformedSteps() const { return m_performed; }

protected:
    // For steps performed one at a time outside a script's run (a button's
    // single step); Run sets it for the steps of a script.
    void SetCurrentStepID(int16_t id) { m_currentStep = id; }

private:
    Error RunFrame(ScriptStackElement& frame);
    // Pushes the frame, runs it and pops it; the outermost frame starts and
    // ends a run (the abort flags, the last error). outElement, when given,
    // points at the frame while it runs.
    Error RunOnStack(std::unique_ptr<ScriptStackElement> frame, ScriptStackElement** outElement = nullptr);
    Error StartScriptTrigger(TNWindowModel& window, const ScriptTrigger* trigger, bool queued,
        uint32_t switchedContainer = 0, uint32_t switchedPanel = 0);
    // Drives the run loop until the script is resumed, aborted or halted.
    void WaitWhilePaused();
    Error PerformEngineStep(ScriptStackElement& frame, size_t index);
    Error PerformWindowStep(ScriptStackElement& frame, size_t index, TNWindowModel& window);
    Error SetField(TNWindowModel& window, const TNScriptStep& step);
    // Every record of the found set, after the user confirmed unless the
    // step shows no dialog.
    Error DeleteAllRecords(TNWindowModel& window, const TNScriptStep& step);
    Error PerformFind(TNWindowModel& window, const TNScriptStep& step);
    Error SortRecords(TNWindowModel& window, const TNScriptStep& step);
    // The condition of the step at index of the frame.
    Error SolveCondition(ScriptStackElement& frame, size_t index, bool& out);
    void SetRunState(bool wasRunning);
    // A step that acts only on the window's records and the script's own
    // state runs in a write batch of the window's file (DBFile::HoldWrites);
    // before any other step the batches are let go, so what the step does
    // (a dialog, a pause, another program, a transaction of its own) finds
    // every change committed.
    static bool WritesBatched(const TNScriptStep& step);
    void HoldWrites(TNWindowModel* window);
    Error ReleaseHeldWrites();

    struct Queued {
        TNWindowModel* window;
        TNScript::Key script;
        unistring parameter;
        bool hasState = false;
        TriggerState state;
    };

    TNSession& m_session;
    std::vector<std::unique_ptr<ScriptStackElement>> m_stack;
    std::vector<RefCountedObjPtr<DBFile>> m_heldFiles;
    std::deque<Queued> m_queue;
    std::vector<std::unique_ptr<TriggerAction>> m_captured;
    std::optional<ActiveObjectState> m_capturedState;
    TriggerAction* m_activeAction = nullptr;
    std::vector<TriggerState> m_triggerStates;
    TriggerState m_finishedState;
    bool m_triggerFinished = false;
    std::vector<int16_t> m_performed;
    Error m_lastError;
    DBData m_scratch;
    DBVarMap m_globals;
    const TNScriptStep* m_step = nullptr;
    // The index of m_step in the running frame (npos for a step of its own).
    size_t m_stepIndex = size_t(-1);
    uint64_t m_runLoopPasses = 0;
    struct StepPause {
        bool on = false;
        uint8_t stepInto = 0;
        uint8_t stepOver = 0;
    } m_stepPause;
    int16_t m_currentStep = 0;
    int16_t m_lastMessageChoice = 0;
    double m_pauseTime = -1.0;
    uint32_t m_pauseCount = 0;
    bool m_paused = false;
    bool m_autoPaused = false;
    bool m_pauseContinuable = true;
    bool m_deferring = false;
    bool m_animation = true;
    bool m_allowKeystroke = true;
    bool m_updateRequested = false;
    bool m_userAbort = true;
    bool m_abortRequested = false;
    bool m_haltRequested = false;
    bool m_dialogMode = false;
    bool m_suppressErrors = false;
    bool m_fullAccess = false;
};

}
