#pragma once

#include "Plinth/NotificationSubject.h"

// Turns the script runtime's run-state changes into one subject that
// dialogs observe, and answers whether a script runs, is paused or is
// being debugged.
class DialogSubject : public Vireo::NotificationObserver {
public:
    DialogSubject();
    ~DialogSubject() override;
    DialogSubject(const DialogSubject&) = delete;
    DialogSubject& operator=(const DialogSubject&) = delete;

    void Update(Vireo::NotificationSubject* subject, void* data) override;

    Vireo::NotificationSubject& GetSubject() { return m_subject; }
    bool GetIsScriptRunning() const;
    bool GetIsScriptPaused() const;
    // The program has no script debugger.
    bool GetIsDebugging() const { return false; }
    Vireo::NotificationSubject* GetTabWindowDlogSubject() const;

    // The script runtime's run-state subject: the runtime notifies it on
    // every change of its run state.
    static Vireo::NotificationSubject& ScriptRunStateSubject();
    // Tab-order setup mode of the application; a change notifies the
    // tab-window subject.
    static Vireo::NotificationSubject& TabWindowDlogSubject();
    static bool IsInTabOrderSetup();
    static void SetInTabOrderSetup(bool on);

private:
    Vireo::NotificationSubject m_subject;
};
