#pragma once

#include "Plinth/NotificationSubject.h"
#include "Trellis/ScriptRuntimeBase.h"

// The application's layer over the engine's script runtime: the steps and
// hooks that concern the document window as such (the update freeze,
// scrolling, refreshing an object, popovers, animation, idle and run-loop
// guards).
class DSScriptRuntimeBase : public Vireo::ScriptRuntimeBase {
public:
    static constexpr int16_t kErrObjectNotFound = 116;

    explicit DSScriptRuntimeBase(Vireo::TNSession& session) : Vireo::ScriptRuntimeBase(session) {}
    ~DSScriptRuntimeBase() override = default;

    // Steps that another part of the program performs (find/replace by
    // browse), registered when that part is installed.
    using StepHandler = Vireo::Error (*)(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);
    static void SetStepHandler(int16_t step, StepHandler handler);
    Vireo::Error DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step) override;

    void SetScriptAnimation(bool on) override;
    void OnIdle() override;
    // While paused: one event of the user's, or the end of a timed pause.
    void DoRunLoop() override;
    void OnRunStateChange(bool running) override;
    Vireo::Error DoRefreshObject(Vireo::TNWindowModel& window, bool refreshPortalRecords) override;
    Vireo::Error DoClosePopover(Vireo::TNWindowModel& window) override;

    // Frozen while the subject is set and either the freeze is held or a
    // script runs.
    bool IsWindowUpdatingFrozen() const override;
    void SetWindowUpdatingFrozen(bool frozen, bool hold);
    Vireo::NotificationSubject* GetFreezeSubject() override { return &m_freezeSubject; }
    bool IsFreezeHeld() const { return m_freezeHeld; }

    void DoScrollWindow();
    // A document window was made or is going: the application's runtime
    // tells its views and redraws the status areas.
    virtual void NotifyDialogModeDocWindowChanged() {}

    bool IsWaitingForCardMove() const { return m_waitingForCardMove; }
    void SetWaitingForCardMove(bool waiting) { m_waitingForCardMove = waiting; }

private:
    Vireo::Subject<bool> m_freezeSubject { false };
    bool m_freezeHeld = false;
    bool m_waitingForCardMove = false;
    // The pause the run loop waits out, and when it ends (infinite: when
    // the user goes on).
    uint32_t m_seenPause = 0;
    double m_pauseEnd = 0;
};
