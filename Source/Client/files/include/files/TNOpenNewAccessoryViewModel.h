#pragma once

#include "AppKit/NSObject.h"

class COpenNewAccViewModel;
class NSSavePanel;

// The target of the open panel's type pop-up.
class TNOpenNewAccessoryViewModel : public NSObject {
    NS_DECLARE_CLASS(TNOpenNewAccessoryViewModel)
public:
    TNOpenNewAccessoryViewModel() = default;
    void SetController(COpenNewAccViewModel* controller) { m_controller = controller; }
    void SetPanel(NSSavePanel* panel) { m_panel = panel; }

    // The pop-up's action.
    void selectType(NSObject* sender);
    // The recurring-import check box's action.
    void setRecurringAutomaticImport(NSObject* sender);
    // The remote action is never offered in this program.
    bool presentsRemoteAction() const { return false; }
    // Runs the open-remote dialog; a file chosen there ends the panel.
    void performRemoteAction(NSObject* sender);

private:
    COpenNewAccViewModel* m_controller = nullptr;
    NSSavePanel* m_panel = nullptr;
    int m_selected = -1;
};
