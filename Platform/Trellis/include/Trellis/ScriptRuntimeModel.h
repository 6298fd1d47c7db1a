#pragma once

namespace Vireo {

// The switches that decide whether trigger scripts run at all.
class ScriptRuntimeModel {
public:
    bool GetMasterTriggerSwitch() const { return m_master; }
    void SetMasterTriggerSwitch(bool on) { m_master = on; }
    bool AreUserTriggersEnabled() const { return m_user; }
    void SetUserTriggersEnabled(bool on) { m_user = on; }
    bool TriggersEnabled() const { return m_master && m_user; }

private:
    bool m_master = true;
    bool m_user = false;
};

}
