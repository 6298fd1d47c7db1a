/*
 * Runs a modal about box in which three buttons swap the text of a single field. The button of the
 * text on display is disabled and the others are enabled. Controls arrive through the set methods,
 * windowDidLoad wires them up, and both the close button and the window's own close request end in
 * closeAbout.
 */
#include "cocoa/TNAboutController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

namespace {

// The action names must match the strings that windowDidLoad passes to Connect.
void AboutActions(NSClass& cls)
{
    cls.addMethod<TNAboutController>("displayAbout:", &TNAboutController::displayAbout);
    cls.addMethod<TNAboutController>("displayCredits:", &TNAboutController::displayCredits);
    cls.addMethod<TNAboutController>("displayInfo:", &TNAboutController::displayInfo);
    cls.addMethod<TNAboutController>("closeAbout:", &TNAboutController::closeAbout);
    cls.addMethod<TNAboutController>("setAboutButton:", &TNAboutController::setAboutButton);
    cls.addMethod<TNAboutController>("setCreditsButton:", &TNAboutController::setCreditsButton);
    cls.addMethod<TNAboutController>("setInfoButton:", &TNAboutController::setInfoButton);
    cls.addMethod<TNAboutController>("setCloseButton:", &TNAboutController::setCloseButton);
    cls.addMethod<TNAboutController>("setTextField:", &TNAboutController::setTextField);
    cls.addMethod<TNAboutController>("setImageField:", &TNAboutController::setImageField);
}

void Connect(NSButton* button, NSObject* target, const char* action)
{
    if (!button)
        return;
    button->setTarget(target);
    button->setAction(action);
}

} // namespace

NS_DEFINE_CLASS_FACTORY(TNAboutController, TNDialogControllerMac, AboutActions)

TNAboutController::TNAboutController(std::string about, std::string credits, std::string info, std::string image)
    : mAbout(std::move(about))
    , mCredits(std::move(credits))
    , mInfo(std::move(info))
    , mImage(std::move(image))
{
    // The texts are stored before this body runs, so windowDidLoad can rely on them whenever the
    // window loads.
    initWithNibNamedIsModal("TNAbout", true);
}

// An object of another class becomes null here, which is why the later uses test each control.
void TNAboutController::setAboutButton(NSObject* o) { m_aboutButton = NSDynamicCast<NSButton>(o); }
void TNAboutController::setCreditsButton(NSObject* o) { m_creditsButton = NSDynamicCast<NSButton>(o); }
void TNAboutController::setInfoButton(NSObject* o) { m_infoButton = NSDynamicCast<NSButton>(o); }
void TNAboutController::setCloseButton(NSObject* o) { m_closeButton = NSDynamicCast<NSButton>(o); }
void TNAboutController::setTextField(NSObject* o) { m_textField = NSDynamicCast<NSTextField>(o); }

void TNAboutController::windowDidLoad()
{
    Connect(m_aboutButton, this, "displayAbout:");
    Connect(m_creditsButton, this, "displayCredits:");
    Connect(m_infoButton, this, "displayInfo:");
    Connect(m_closeButton, this, "closeAbout:");
    if (m_closeButton)
        m_closeButton->setKeyEquivalent("\x1b");
    if (m_textField)
        m_textField->setStringValue(mAbout);
    // The about text is shown first, so its button starts in the state that show() would give it.
    if (m_aboutButton)
        m_aboutButton->setEnabled(false);
    // The picture is set only if the image field is a button.
    if (auto* picture = NSDynamicCast<NSButton>(m_imageField))
        picture->setImageName(mImage);
    // The base class gives OnOK: and OnCancel: to buttons with tags 1 and 2 that have no action
    // yet. Calling it last keeps the actions connected above.
    TNDialogControllerMac::windowDidLoad();
}

void TNAboutController::enableAllButtons()
{
    for (NSButton* b : { m_aboutButton, m_creditsButton, m_infoButton }) {
        if (b)
            b->setEnabled(true);
    }
}

// Enabling all buttons first brings back the one disabled by the previous choice, so there is no
// need to remember which it was.
void TNAboutController::show(const std::string& text, NSButton* button)
{
    enableAllButtons();
    if (m_textField)
        m_textField->setStringValue(text);
    if (button)
        button->setEnabled(false);
}

void TNAboutController::displayAbout(NSObject*) { show(mAbout, m_aboutButton); }
void TNAboutController::displayCredits(NSObject*) { show(mCredits, m_creditsButton); }
void TNAboutController::displayInfo(NSObject*) { show(mInfo, m_infoButton); }

void TNAboutController::closeAbout(NSObject*)
{
    // The modal loop and the window are ended separately: the first call lets doModal return, the
    // second takes the window away.
    NSApplication::sharedApplication().stopModal();
    if (NSWindow* w = window())
        w->close();
}

bool TNAboutController::windowShouldClose(NSObject* sender)
{
    closeAbout(sender);
    // closeAbout has already closed the window, so the caller is told not to.
    return false;
}
