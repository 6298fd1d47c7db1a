#pragma once

#include "docwindow/DSScriptRuntimeBase.h"

// The session's script runtime: the hooks that need the application's
// user interface.
class ScriptRuntime : public DSScriptRuntimeBase {
public:
    static constexpr int16_t kFreezeWindowStep = 79;
    static constexpr int16_t kRefreshWindowStep = 80;
    static constexpr int16_t kScrollWindowStep = 81;

    explicit ScriptRuntime(Vireo::TNSession& session) : DSScriptRuntimeBase(session) {}

    bool OkToPerformScript() override;
    // Keyboard queueing and the idle period follow the new state.
    void OnRunStateChange(bool running) override;
    // Replays the keys typed while a script ran once they may go through.
    void OnIdle() override;
    // Command-period aborts the running script while user abort is allowed.
    bool OnStepCheck() override;
    void SetSkipScriptRuntime(bool skip) override { m_skipIdle = skip; }
    bool GetSkipScriptRuntime() const { return m_skipIdle; }
    // Keeps keyboard events queued on its own.
    void SetKeyboardHold(bool hold) { m_keyboardHold = hold; }
    bool IsKeyboardHold() const { return m_keyboardHold; }
    bool IsDebuggerUpdatePending() const { return m_debuggerUpdatePending; }
    Vireo::Error DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step) override;
    Vireo::Error DoRefreshWindow(Vireo::TNWindowModel& window) override;
    // The engine's mapping, then the client's message codes for the
    // listed engine codes.
    Vireo::Error MapError(const Vireo::Error& error) const override;
    // Shown while any dialog is open, and for the codes that always must be.
    bool NeverSuppressError(const Vireo::Error& error) const override;

    // The freeze step: frozen for the running script.
    void DoFreezeWindow();
    // Menu commands, quick find and the value-list drop-down refuse the
    // user while a script runs that is not a button's single step.
    bool IsUserInputLocked() const { return IsScriptRunning() && !IsCommand(); }

private:
    bool m_skipIdle = false;
    bool m_keyboardHold = false;
    bool m_debuggerUpdatePending = false;
};

// Whether keyboard events wait in the view system's queue: while a trigger
// holds input, a script runs or a trigger is pending; never while paused
// otherwise; else while a trigger is active or the keyboard is held.
bool ShouldQueueKeyboardEvents(ScriptRuntime* runtime);
