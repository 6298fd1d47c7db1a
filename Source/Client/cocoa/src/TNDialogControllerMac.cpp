/*
 * Drives a window loaded from a nib either as a modal dialog or as a modeless palette, chosen once
 * at initialisation. A dialog runs in doModal until endModal stops the loop, closes the window and
 * gives the focus back; a palette is shown and hidden through setVisible. Both restore and save
 * their frame under windowPositionSaveName and follow their window's notifications.
 */
#include "cocoa/TNDialogControllerMac.h"

#include "CocoaZoom.h"
#include "cocoa/MFWindow.h"
#include "cocoa/ScreenGeometry.h"
#include "cocoa/TNXPrivateDataAdditions.h"
#include "framework/CMacApp.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"
#include "AppKit/NSWindowNotifications.h"

#include <cstdio>

namespace {

constexpr int16_t kDocumentWindowKind = 10;

void AddControllerActions(NSClass& cls)
{
    cls.addMethod<TNDialogControllerMac>("OnOK:", &TNDialogControllerMac::OnOK);
    cls.addMethod<TNDialogControllerMac>("OnCancel:", &TNDialogControllerMac::OnCancel);
    cls.addMethod<TNDialogControllerMac>("aWindowDidBecomeKey:", &TNDialogControllerMac::aWindowDidBecomeKey);
    cls.addMethod<TNDialogControllerMac>("aWindowDidResignKey:", &TNDialogControllerMac::aWindowDidResignKey);
    cls.addMethod<TNDialogControllerMac>("aWindowDidBecomeMain:", &TNDialogControllerMac::aWindowDidBecomeMain);
    cls.addMethod<TNDialogControllerMac>("aWindowDidResignMain:", &TNDialogControllerMac::aWindowDidResignMain);
    cls.addMethod<TNDialogControllerMac>("aWindowWillClose:", &TNDialogControllerMac::aWindowWillClose);
}

// The function-local static is built on first use, so a factory can be set even during static
// initialisation.
TNDialogControllerMac::SubjectWrapperFactory& WrapperFactory()
{
    static TNDialogControllerMac::SubjectWrapperFactory factory;
    return factory;
}

void HookButton(NSView* content, NSInteger tag, NSObject* target, SEL action)
{
    auto* button = content ? NSDynamicCast<NSButton>(content->viewWithTag(tag)) : nullptr;
    // A button that already has an action keeps it; setButtonAction is the call that replaces one.
    if (!button || button->action())
        return;
    button->setTarget(target);
    button->setAction(action);
}

}

NS_DEFINE_CLASS_FACTORY(TNDialogControllerMac, NSWindowController, AddControllerActions)

void TNDialogControllerMac::initWithModelNibNamedIsModalIsDisabledOnScriptRun(NSRef<NSObject> model,
    const std::string& nibName, bool isModal, bool isDisabledOnScriptRun)
{
    initWithWindowNibName(nibName);
    m_isModeless = !isModal;
    m_model = std::move(model);
    m_isDisabledOnScriptRun = isDisabledOnScriptRun;
    // Comes last, so that the factory receives a controller whose model and modality are already
    // set.
    if (isDisabledOnScriptRun && WrapperFactory())
        m_subjectWrapper = WrapperFactory()(*this);
}

// Without this, the centre would be left with registrations for a destroyed object.
TNDialogControllerMac::~TNDialogControllerMac() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void TNDialogControllerMac::setSubjectWrapperFactory(SubjectWrapperFactory factory)
{
    WrapperFactory() = std::move(factory);
}

void TNDialogControllerMac::windowDidLoad()
{
    NSWindow* w = window();
    std::string name = windowPositionSaveName();
    // A dialog with no saved frame starts centred.
    if (!NSWindowSetFrameUsingName(*w, name))
        NSWindowCenter(*w);
    NSWindowSetFrameAutosaveName(*w, name);
    HookButton(w->contentView(), 1, this, "OnOK:");
    HookButton(w->contentView(), 2, this, "OnCancel:");
    // A saved frame may belong to a screen that is no longer attached, so the window is brought
    // back into view after the frame is restored.
    RepositionWholeWindowToScreen(*w);
    tnxSetWindowKind(w, m_isModeless ? 20013 : 12);
    // A palette's controls are what a running script disables.
    if (m_isModeless && m_subjectWrapper && m_subjectWrapper->respondsToSelector("setViewToDisable:"))
        m_subjectWrapper->performSelector("setViewToDisable:", w->contentView());
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // Clearing old registrations first means that loading again doesn't deliver each notification
    // twice.
    center.removeObserver(this);
    center.addObserver(this, "aWindowDidBecomeKey:", NSWindowDidBecomeKeyNotification, w);
    center.addObserver(this, "aWindowDidResignKey:", NSWindowDidResignKeyNotification, w);
    center.addObserver(this, "aWindowDidBecomeMain:", NSWindowDidBecomeMainNotification, w);
    center.addObserver(this, "aWindowDidResignMain:", NSWindowDidResignMainNotification, w);
    center.addObserver(this, "aWindowWillClose:", NSWindowWillCloseNotification, w);
}

void TNDialogControllerMac::dialogUpdate(NSObject*) { CocoaDialogUpdate(); }

void TNDialogControllerMac::aWindowDidBecomeKey(NSObject* notification)
{
    // Set before the update, so that code run by the update sees the new state.
    m_isActive = true;
    dialogUpdate(notification);
}

void TNDialogControllerMac::aWindowDidResignKey(NSObject* notification)
{
    m_isActive = false;
    dialogUpdate(notification);
}

void TNDialogControllerMac::aWindowDidBecomeMain(NSObject* notification) { dialogUpdate(notification); }
void TNDialogControllerMac::aWindowDidResignMain(NSObject* notification) { dialogUpdate(notification); }
void TNDialogControllerMac::aWindowWillClose(NSObject* notification) { dialogUpdate(notification); }

void TNDialogControllerMac::showHelpForContext() const
{
    if (gCMacApp)
        gCMacApp->ShowHelpFor(helpContextID());
}

bool TNDialogControllerMac::wasHelpKey(const NSEvent& event) const
{
    Vireo::unistring typed = Vireo::unistring::FromUTF8(event.charactersIgnoringModifiers());
    // A help key of 0 turns the check off. Only the first typed character is compared, whatever
    // follows it.
    if (CocoaHelpKey() == 0 || typed.empty() || typed[0] != CocoaHelpKey())
        return false;
    showHelpForContext();
    return true;
}

bool TNDialogControllerMac::processKeyEquivalent(const NSEvent& event) const
{
    NSUInteger flags = event.modifierFlags();
    // Here the key counts only with Command held and Shift not held, and it must be the only
    // character typed.
    if (!(flags & NSEventModifierFlagCommand) || (flags & NSEventModifierFlagShift))
        return false;
    Vireo::unistring typed = Vireo::unistring::FromUTF8(event.characters());
    if (CocoaHelpKey() == 0 || typed.size() != 1 || typed[0] != CocoaHelpKey())
        return false;
    showHelpForContext();
    return true;
}

void TNDialogControllerMac::close()
{
    // The frame has to be saved while the window is still there. A window that was never loaded is
    // skipped, since asking for it would load the nib.
    if (isWindowLoaded())
        NSWindowSaveFrameUsingName(*window(), windowPositionSaveName());
    NSWindowController::close();
    // Lets the next setVisible(true) show the window again.
    m_isVisible = false;
}

// Returns the code given to endModal: 1 after OnOK, 2 after OnCancel. A palette, or a controller
// without a window, gives -1 and never enters the loop.
NSModalResponse TNDialogControllerMac::doModal()
{
    if (m_isModeless) {
        std::fprintf(stderr, "TNDialogControllerMac: doModal sent to a palette\n");
        return -1;
    }
    NSWindow* w = window();
    if (!w)
        return -1;
    NSApplication& app = NSApplication::sharedApplication();
    // A document window that is key and main takes the focus back itself.
    NSWindow* key = app.keyWindow();
    const bool documentFront = key && key == app.mainWindow() && tnxGetWindowKind(key) == kDocumentWindowKind;
    // The dialog's own window is not remembered either, as endModal is about to close it.
    m_keyWindowToRestore = key != w && !documentFront ? key : nullptr;
    // An action run inside the loop may drop the last outside reference, and m_running is still
    // written afterwards.
    NSRef<TNDialogControllerMac> keepAlive(this);
    m_running = true;
    NSModalResponse result = app.runModalForWindow(w);
    m_running = false;
    return result;
}

void TNDialogControllerMac::endModal(NSModalResponse code)
{
    if (m_isModeless)
        return;
    // Outside doModal there is no loop of this dialog to stop, and stopping one could end another
    // dialog's; the window is just closed.
    if (m_running)
        NSApplication::sharedApplication().stopModalWithCode(code);
    close();
    if (NSWindow* restore = m_keyWindowToRestore) {
        // Cleared before use, so a second endModal doesn't move the focus again.
        m_keyWindowToRestore = nullptr;
        if (restore->isVisible())
            restore->makeKeyAndOrderFront(nullptr);
    }
}

// Replaces whatever target and action the button had. A missing window, or a tag that doesn't
// belong to a button, is ignored.
void TNDialogControllerMac::setButtonAction(NSInteger tag, SEL action)
{
    NSWindow* w = window();
    if (auto* button = w && w->contentView() ? NSDynamicCast<NSButton>(w->contentView()->viewWithTag(tag)) : nullptr) {
        button->setTarget(this);
        button->setAction(action);
    }
}

void TNDialogControllerMac::OnOK(NSObject*) { endModal(1); }
void TNDialogControllerMac::OnCancel(NSObject*) { endModal(2); }

void TNDialogControllerMac::setVisible(bool visible)
{
    // Dialogs are shown through doModal, so the call does nothing for them.
    if (!m_isModeless)
        return;
    // Acts only on a change: showing a palette that is already visible doesn't bring it forward
    // again.
    if (visible && !m_isVisible)
        showWindow(this);
    else if (!visible && m_isVisible)
        close();
    m_isVisible = visible;
}

bool TNDialogControllerMac::windowShouldZoomToFrame(NSWindow& w, CGRect)
{
    // Kept for windowWillUseStandardFrameDefaultFrame, which needs the frame the window had before
    // the zoom.
    m_previousZoomFrame = w.frame();
    return true;
}

CGRect TNDialogControllerMac::windowWillUseStandardFrameDefaultFrame(NSWindow& w, CGRect defaultFrame)
{
    auto* mf = NSDynamicCast<MFWindow>(&w);
    // Only an MFWindow supplies a minimum size here; for another window its current size serves as
    // the minimum.
    return CocoaZoomStandardFrame(w.frame(), defaultFrame, m_previousZoomFrame, mf ? mf->minSize() : w.frame().size);
}
