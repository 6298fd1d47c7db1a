#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TriggerAction.h"

#include <memory>

class CMacKeyDownEvent;

// A typed key held back while a keystroke trigger's script runs, and
// replayed to the window once the script allowed it.
class KeystrokeTrigger : public Vireo::TriggerAction {
public:
    explicit KeystrokeTrigger(const CMacKeyDownEvent* event);
    ~KeystrokeTrigger() override;

    void PerformAction(Vireo::TNWindowModel& window) override;
    using Vireo::TriggerAction::PerformAction;
    void Cleanup(const Vireo::TriggerState& state) override;

    bool GetKeystroke(Vireo::unistring& text) const;
    // Shift 1, caps lock 2, control 4, option 8, command 16.
    int GetModifierKeys() const;
    bool IsHoldingEvent() const { return m_heldEvent != nullptr; }

    // The text a key gives a keystroke trigger; false for command keys.
    static bool MapEventToString(const CMacKeyDownEvent& event, Vireo::unistring& text);
    // True while a held key is being delivered again.
    static bool IsReplaying();

private:
    std::unique_ptr<CMacKeyDownEvent> m_heldEvent;
};
