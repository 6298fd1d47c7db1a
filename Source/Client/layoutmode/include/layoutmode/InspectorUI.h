#pragma once

#include "Plinth/NotificationSubject.h"

#include <memory>

// The inspector of the layout selection, one for the process. The base
// does nothing and is never enabled; Create makes the window-backed
// inspector. Observers register with both subjects to hear of state
// changes: the first notifies when the inspector is shown or hidden, the
// second when it is enabled or disabled.
class InspectorUI {
public:
    virtual ~InspectorUI() = default;
    InspectorUI(const InspectorUI&) = delete;
    InspectorUI& operator=(const InspectorUI&) = delete;

    // Created on first use, never destroyed.
    static InspectorUI& GetInstance();
    static std::unique_ptr<InspectorUI> Create();

    // Stores whether the inspector is open, for the next start.
    virtual void UpdateDefaults() const {}
    virtual void ClearDefaults() {}
    // The window model's user mode (DataEntryView's modes).
    virtual void UserModeChanged(int mode) { (void)mode; }
    virtual void TabOrderModeChanged(bool on) { (void)on; }
    // Hides an enabled inspector while a layout is made, deleted or edited.
    virtual void ShowInspector(bool show) { (void)show; }
    // Opens a further inspector window.
    virtual void NewInspector() {}
    virtual bool IsEnabled() const { return false; }
    virtual void SetEnabled(bool) {}
    void ToggleEnabled() { SetEnabled(!IsEnabled()); }
    virtual void ActivateTab(int tab, bool show) { (void)tab, (void)show; }
    // Ends an edit in progress, keeping it, before a command acts.
    virtual void CommitEditing() {}
    bool IsAccInspectorEnabled() const { return false; }

    Vireo::Subject<bool>& FirstSubject() { return m_first; }
    Vireo::Subject<bool>& SecondSubject() { return m_second; }

protected:
    InspectorUI() = default;

private:
    Vireo::Subject<bool> m_first { false };
    Vireo::Subject<bool> m_second { false };
};
