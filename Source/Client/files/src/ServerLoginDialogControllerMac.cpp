/*
 * Runs a login prompt by finding its controls by tag and moving text between them and a
 * ServerLoginDialogModel. windowDidLoad wires the actions, then fills in host, account and hint
 * from the model, so setModel has to come first for these to show. The guest box enables or
 * disables the two text fields. The login button writes the outcome into the model before OnOK is
 * called.
 */
#include "ServerLoginDialogControllerMac.h"

#include "files/ServerLoginDialogModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "framework/XResString.h"
#include "Plinth/ParamText.h"

namespace {

constexpr int16_t kHostLabel = 905;
constexpr int16_t kRefusedHint = 906;

void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("onLoginButton:"), &ServerLoginDialogControllerMac::onLoginButton);
    cls.addMethod(SEL("onGuestCheck:"), &ServerLoginDialogControllerMac::onGuestCheck);
}

NSView* Item(NSWindow* window, NSInteger tag)
{
    NSView* content = window ? window->contentView() : nullptr;
    return content ? content->viewWithTag(tag) : nullptr;
}

NSTextField* Field(NSWindow* window, NSInteger tag) { return NSDynamicCast<NSTextField>(Item(window, tag)); }

// A missing box, or one in the mixed state, counts as not checked.
bool GuestChecked(NSWindow* window)
{
    auto* guest = NSDynamicCast<NSButton>(Item(window, ServerLoginDialogControllerMac::kGuestTag));
    return guest && guest->state() == NSControlStateValueOn;
}

}

NS_DEFINE_CLASS_FACTORY(ServerLoginDialogControllerMac, TNDialogControllerMac, AddActions)

void ServerLoginDialogControllerMac::setModel(void* model) { m_model = static_cast<ServerLoginDialogModel*>(model); }

void ServerLoginDialogControllerMac::windowDidLoad()
{
    setButtonAction(1, "onLoginButton:");
    TNDialogControllerMac::windowDidLoad();
    if (auto* guest = NSDynamicCast<NSButton>(Item(window(), kGuestTag))) {
        guest->setTarget(this);
        guest->setAction(SEL("onGuestCheck:"));
    }
    // The actions are wired by now, so without a model the buttons still respond and the texts are
    // left as loaded.
    if (!m_model)
        return;
    if (NSTextField* host = Field(window(), kHostTag)) {
        Vireo::unistring text = XGetResString(329, kHostLabel);
        Vireo::Unicode::ParamText(text, m_model->GetHost(), {}, {}, {});
        host->setStringValue(text.ToUTF8());
    }
    if (NSTextField* account = Field(window(), kAccountTag))
        account->setStringValue(m_model->GetAccountName().ToUTF8());
    // The hint is looked up as a plain view, so it can be hidden even where it is not a text
    // field.
    if (NSView* hint = Item(window(), kHintTag)) {
        if (auto* text = NSDynamicCast<NSTextField>(hint))
            text->setStringValue(XGetResString(329, kRefusedHint).ToUTF8());
        hint->setHidden(m_model->IsFirstAttempt());
    }
}

void ServerLoginDialogControllerMac::onGuestCheck(NSObject*)
{
    const bool guest = GuestChecked(window());
    for (int tag : { kAccountTag, kPasswordTag })
        if (NSTextField* field = Field(window(), tag))
            field->setEnabled(!guest);
}

void ServerLoginDialogControllerMac::onLoginButton(NSObject* sender)
{
    NSTextField* password = Field(window(), kPasswordTag);
    // The guest box wins over anything typed in the account and password fields.
    if (m_model && GuestChecked(window())) {
        m_model->SetGuest();
    } else if (m_model) {
        NSTextField* account = Field(window(), kAccountTag);
        // A named string is needed here because SetLogin clears it after taking its content.
        Vireo::unistring secret = Vireo::unistring::FromUTF8(password ? password->stringValue() : std::string());
        m_model->SetLogin(Vireo::unistring::FromUTF8(account ? account->stringValue() : std::string()), secret);
    }
    // The model has its copy by now; emptying the field keeps the typed password from staying in
    // the window, also after a guest login.
    if (password)
        password->setStringValue({});
    OnOK(sender);
}
