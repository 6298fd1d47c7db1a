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
    void OnRunStateChange(bool running) override;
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
};
