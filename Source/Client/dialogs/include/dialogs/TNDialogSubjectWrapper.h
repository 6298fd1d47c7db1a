#pragma once

#include "AppKit/NSObject.h"

#include <memory>
#include <vector>

class DialogSubject;
class NotificationObserverBridge;
class NSControl;
class NSResponder;
class NSView;
class NSWindow;
class TNDialogControllerMac;

// Keeps a dialog from being used while a script runs or tab-order setup
// is on: disables the enabled controls of its view, remembering them and
// the first responder, and re-enables exactly those afterwards.
class TNDialogSubjectWrapper : public NSObject {
    NS_DECLARE_CLASS(TNDialogSubjectWrapper)
public:
    TNDialogSubjectWrapper();
    ~TNDialogSubjectWrapper() override;

    // The controller (may be null) is not retained.
    void init(TNDialogControllerMac* dialogController);

    bool isDialogEnabled() const;
    void updateScriptStatus(NSObject* sender = nullptr);
    void enableControls();
    void disableControls();
    void disableToolBar() {}
    void disableChildren(const std::vector<NSRef<NSView>>& views);

    DialogSubject* dialogSubject() const { return m_dialogSubject.get(); }
    NotificationObserverBridge* nob() const { return m_nob.get(); }
    NSView* viewToDisable() const { return m_viewToDisable; }
    void setViewToDisable(NSView* view) { m_viewToDisable = view; }
    // The action "setViewToDisable:": the view, then its controls follow
    // the script state at once.
    void takeViewToDisable(NSObject* view);
    size_t disabledControlCount() const { return m_disabledControls.size(); }

private:
    std::unique_ptr<NotificationObserverBridge> m_nob;
    std::unique_ptr<DialogSubject> m_dialogSubject;
    std::vector<NSRef<NSControl>> m_disabledControls;
    NSRef<NSResponder> m_savedFirstResponder;
    NSView* m_viewToDisable = nullptr;
    TNDialogControllerMac* m_dialogController = nullptr;
};
