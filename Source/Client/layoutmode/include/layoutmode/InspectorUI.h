#pragma once

#include "Plinth/NotificationSubject.h"

#include <memory>

// The inspector of the layout selection, one for the process. This build
// has no inspector window: it is never enabled and its operations do
// nothing. Observers register with both subjects to hear of state changes.
class InspectorUI {
public:
    virtual ~InspectorUI() = default;
    InspectorUI(const InspectorUI&) = delete;
    InspectorUI& operator=(const InspectorUI&) = delete;

    // Created on first use, never destroyed.
    static InspectorUI& GetInstance();
    static std::unique_ptr<InspectorUI> Create();

    virtual bool IsEnabled() const { return false; }
    virtual void SetEnabled(bool) {}
    void ToggleEnabled() { SetEnabled(!IsEnabled()); }
    // Ends an edit in progress, keeping it, before a command acts.
    virtual void CommitEditing() {}

    Vireo::Subject<bool>& FirstSubject() { return m_first; }
    Vireo::Subject<bool>& SecondSubject() { return m_second; }

protected:
    InspectorUI() = default;

private:
    Vireo::Subject<bool> m_first { false };
    Vireo::Subject<bool> m_second { false };
};
