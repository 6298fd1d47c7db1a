#pragma once

#include "Plinth/NotificationSubject.h"

#include <cstdint>

namespace Vireo {

// The switches that decide whether trigger scripts run at all.
class ScriptRuntimeModel {
public:
    bool GetMasterTriggerSwitch() const { return m_master; }
    void SetMasterTriggerSwitch(bool on) { m_master = on; }
    bool AreUserTriggersEnabled() const { return m_user; }
    void SetUserTriggersEnabled(bool on) { m_user = on; }
    bool TriggersEnabled() const { return m_master && m_user; }

    // Tells the views that show script state that an aspect changed: 1 the
    // dialog-mode window, 6 and 7 the debugger's views, 8 a re-login, 11 the
    // run state. Observers read the aspect with GetLastUIUpdate.
    enum UIAspect : int16_t { kUIDialogModeWindow = 1, kUIDebuggerStack = 6, kUIDebuggerSteps = 7, kUIRelogin = 8,
        kUIRunState = 11 };
    void UIUpdate(int16_t aspect)
    {
        m_lastUIUpdate = aspect;
        m_uiSubject.Notify();
    }
    int16_t GetLastUIUpdate() const { return m_lastUIUpdate; }
    NotificationSubject& GetUIUpdateSubject() { return m_uiSubject; }

private:
    NotificationSubject m_uiSubject;
    int16_t m_lastUIUpdate = 0;
    bool m_master = true;
    bool m_user = false;
};

}
