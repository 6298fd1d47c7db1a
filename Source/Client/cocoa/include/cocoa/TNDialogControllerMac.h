#pragma once

#include "Plinth/unistring.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSWindowController.h"
#include "CoreGraphics/CGGeometry.h"

#include <functional>
#include <string>

class NSEvent;
class NSWindow;

// The base of the window controllers of the model/UI dialogs and palettes:
// keeps the model, restores and saves its window's place under the nib
// name, runs modally with OK (1) and Cancel (2), or shows and hides itself
// as a palette. Buttons tagged 1 and 2 without an action of their own run
// OnOK: and OnCancel:. Its window becoming or ceasing to be key or main, and
// closing, have the menus validated again and the cursor reset. One that is
// disabled while scripts run has a subject wrapper, which disables a
// palette's controls while a script runs.
class TNDialogControllerMac : public NSWindowController {
    NS_DECLARE_CLASS(TNDialogControllerMac)
public:
    TNDialogControllerMac() = default;
    ~TNDialogControllerMac() override;

    // Makes the subject wrapper of a controller (the dialog layer installs
    // it); the wrapper answers "setViewToDisable:".
    using SubjectWrapperFactory = std::function<NSRef<NSObject>(TNDialogControllerMac& controller)>;
    static void setSubjectWrapperFactory(SubjectWrapperFactory factory);
    NSObject* subjectWrapper() const { return m_subjectWrapper.get(); }

    void initWithModelNibNamedIsModalIsDisabledOnScriptRun(NSRef<NSObject> model, const std::string& nibName,
        bool isModal, bool isDisabledOnScriptRun);
    void initWithModelNibNamedIsModal(NSRef<NSObject> model, const std::string& nibName, bool isModal)
    {
        initWithModelNibNamedIsModalIsDisabledOnScriptRun(std::move(model), nibName, isModal, true);
    }
    void initWithNibNamedIsModal(const std::string& nibName, bool isModal)
    {
        initWithModelNibNamedIsModal(nullptr, nibName, isModal);
    }

    // Hands the controller the dialog's model (its address, not owned).
    virtual void setModel(void*) {}
    NSObject* model() const { return m_model.get(); }
    virtual std::string windowPositionSaveName() { return windowNibName(); }
    bool isModeless() const { return m_isModeless; }
    bool isDisabledOnScriptRun() const { return m_isDisabledOnScriptRun; }

    void windowDidLoad() override;

    // Help: subclasses answer their context; the help key shows it.
    virtual Vireo::unistring helpContextID() const { return {}; }
    void showHelpForContext() const;
    bool wasHelpKey(const NSEvent& event) const;
    // Command with the help key, without Shift.
    bool processKeyEquivalent(const NSEvent& event) const;
    void close() override;

    // Modal use. A modeless controller refuses these (answering -1).
    NSModalResponse doModal();
    void endModal(NSModalResponse code);
    void OnOK(NSObject* sender);
    void OnCancel(NSObject* sender);

    // The zoom toggle, as the dialog windows have it.
    bool windowShouldZoomToFrame(NSWindow& window, CGRect frame);
    CGRect windowWillUseStandardFrameDefaultFrame(NSWindow& window, CGRect defaultFrame);

    // Modeless use.
    void setVisible(bool visible);
    bool isVisible() const { return m_isVisible; }
    bool isActive() const { return m_isActive; }

    // The window notices; each one is a dialog update.
    void aWindowDidBecomeKey(NSObject* notification);
    void aWindowDidResignKey(NSObject* notification);
    void aWindowDidBecomeMain(NSObject* notification);
    void aWindowDidResignMain(NSObject* notification);
    void aWindowWillClose(NSObject* notification);
    void dialogUpdate(NSObject* notification);

protected:
    // Points the window's button of the tag at an action of this controller
    // (before windowDidLoad, so OK and Cancel keep it).
    void setButtonAction(NSInteger tag, SEL action);

private:
    NSRef<NSObject> m_model;
    NSRef<NSObject> m_subjectWrapper;
    bool m_isActive = false;
    bool m_isModeless = false;
    bool m_isDisabledOnScriptRun = true;
    bool m_isVisible = false;
    bool m_running = false;
    NSWindow* m_keyWindowToRestore = nullptr;
    CGRect m_previousZoomFrame {};
};
