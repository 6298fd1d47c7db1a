#pragma once

#include "layoutmode/InspectorUI.h"

#include "AppKit/NSObject.h"

#include <vector>

class TNInspectorWindowController;

// The inspector as windows: the first opens with View > Inspector, more
// with New Inspector. Their controls work in layout mode only, and not
// while the tab order is edited. An inspector open at the last quit opens
// again over the first document window, with its frame and tab.
class InspectorWindowUI : public InspectorUI {
public:
    InspectorWindowUI();
    ~InspectorWindowUI() override;

    // The user defaults key that remembers an open inspector.
    static constexpr char kVisibleDefault[] = "InspectorVisible";
    // The tab shown at quit, and the name the first window's frame is kept by.
    static constexpr char kTabDefault[] = "InspectorTab";
    static constexpr char kFrameName[] = "Inspector";

    void UpdateDefaults() const override;
    void ClearDefaults() override;
    void UserModeChanged(int mode) override;
    void TabOrderModeChanged(bool on) override;
    void ShowInspector(bool show) override;
    void NewInspector() override;
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override;
    void ActivateTab(int tab, bool show) override;
    void CommitEditing() override;

    // The windows open now, the first one first.
    const std::vector<NSRef<TNInspectorWindowController>>& Controllers() const { return m_controllers; }

private:
    void Refresh();
    void ObserveMenuTracking();
    // Once, when the first document window comes up or with the first mode
    // change if that comes first: the inspector open at quit.
    void RestoreDefaults();
    void StopWaitingForMain();

    std::vector<NSRef<TNInspectorWindowController>> m_controllers;
    bool m_enabled = false;
    bool m_layoutMode = false;
    bool m_tabOrder = false;
    // Hidden while a layout is made, deleted or edited.
    bool m_suppressed = false;
    bool m_defaultsRead = false;
    NSRef<NSObject> m_menuTracking;
    // Until a document window has become main.
    NSRef<NSObject> m_waitForMain;
};
