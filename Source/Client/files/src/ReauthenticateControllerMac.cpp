/*
 * Drives the dialog that asks again for a user name and password. The login and cancel buttons
 * reach their handlers through registered selectors, and the handlers store the outcome in a
 * ReauthenticateModel that is set from outside and not owned here. Text fields are found by tag
 * when needed.
 */
#include "files/ReauthenticateControllerMac.h"

#include "files/ReauthenticateModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

namespace {

void AddActions(NSClass& cls)
{
    // The selector strings must match those given to setButtonAction in windowDidLoad, or the
    // buttons won't find their handlers.
    cls.addMethod(SEL("onLoginButton:"), &ReauthenticateControllerMac::onLoginButton);
    cls.addMethod(SEL("onCancelButton:"), &ReauthenticateControllerMac::onCancelButton);
}

NSTextField* Field(NSWindow* window, NSInteger tag)
{
    NSView* content = window ? window->contentView() : nullptr;
    // Gives null when the window, its content view or the tag is missing, or when the tagged view
    // is no text field, so callers must test the result.
    return content ? NSDynamicCast<NSTextField>(content->viewWithTag(tag)) : nullptr;
}

}

NS_DEFINE_CLASS_FACTORY(ReauthenticateControllerMac, TNDialogControllerMac, AddActions)

void ReauthenticateControllerMac::setModel(void* model) { m_model = static_cast<ReauthenticateModel*>(model); }

void ReauthenticateControllerMac::windowDidLoad()
{
    setButtonAction(1, "onLoginButton:");
    setButtonAction(2, "onCancelButton:");
    TNDialogControllerMac::windowDidLoad();
    if (NSTextField* loginTo = Field(window(), kLoginToTag); loginTo && m_model)
        loginTo->setStringValue(m_model->GetDBFileName().ToUTF8());
    updateSSLIcon();
}

void ReauthenticateControllerMac::onLoginButton(NSObject* sender)
{
    if (m_model) {
        NSTextField* username = Field(window(), kUsernameTag);
        NSTextField* password = Field(window(), kPasswordTag);
        // A missing field is read as an empty string. The result is stored before OnOK, so it is
        // in place when the dialog ends.
        m_model->SetUsername(Vireo::unistring::FromUTF8(username ? username->stringValue() : std::string()));
        Vireo::unistring secret = Vireo::unistring::FromUTF8(password ? password->stringValue() : std::string());
        m_model->SetPassword(secret);
        secret.SecureClear();
        if (password)
            password->setStringValue({});
        m_model->SetResult(true);
    }
    OnOK(sender);
}

void ReauthenticateControllerMac::onCancelButton(NSObject* sender)
{
    if (m_model)
        m_model->SetResult(false);
    OnCancel(sender);
}

std::string ReauthenticateControllerMac::SSLIconName(int connectionType)
{
    switch (connectionType) {
    case 2:
        return "ssl_unlock";
    case 3:
        return "ssl_lock";
    default:
        return "ssl_insecure";
    }
}

void ReauthenticateControllerMac::updateSSLIcon()
{
    NSWindow* w = window();
    if (!w)
        return;
    // A proxy icon in the title bar, named after the window's title.
    w->setRepresentedFilename(w->title());
    // Without a model the type counts as 0 and gives "ssl_insecure".
    w->setDocumentIconImageName(SSLIconName(m_model ? m_model->GetConnectionType() : 0));
}
