/*
 * Runs a password dialog that takes its title, preamble and hint from an EAROpenModel and hands
 * the typed password back on OK. The model has to be set before windowDidLoad for its texts to
 * appear. MaintainEnablements derives m_okEnabled from the field and is run on load, on typing and
 * again in OnOK.
 */
#include "dialogs/EAROpenControllerMac.h"

#include "dialogs/EAROpenModel.h"
#include "dialogs/TNError.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include "Plinth/unistringSecure.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod<EAROpenControllerMac>("OnOK:", &EAROpenControllerMac::OnOK);
    cls.addMethod<EAROpenControllerMac>("MaintainEnablements:", &EAROpenControllerMac::MaintainEnablements);
}

// A text field's text, in a buffer that is wiped.
void Wipe(std::string& text)
{
    Vireo::SecureWipe(text);
    text.clear();
}

}

NS_DEFINE_CLASS_FACTORY(EAROpenControllerMac, TNDialogControllerMac, AddActions)

EAROpenControllerMac::~EAROpenControllerMac() { Disconnect(); }

// The pointer has to be an EAROpenModel, as the cast checks nothing. It is not owned: Disconnect
// drops it without deleting.
void EAROpenControllerMac::setModel(void* model) { m_dataModel = static_cast<EAROpenModel*>(model); }

// Null when the window, its content view or a text field with this tag is absent, so callers test
// the result.
NSTextField* EAROpenControllerMac::Field(int tag)
{
    NSWindow* w = window();
    NSView* content = w ? w->contentView() : nullptr;
    return content ? NSDynamicCast<NSTextField>(content->viewWithTag(tag)) : nullptr;
}

void EAROpenControllerMac::windowDidLoad()
{
    TNDialogControllerMac::windowDidLoad();
    if (m_dataModel) {
        if (NSWindow* w = window())
            w->setTitle(m_dataModel->GetTitle().ToUTF8());
        if (NSTextField* preamble = Field(kPreambleTag))
            preamble->setStringValue(m_dataModel->GetPreambleText().ToUTF8());
        if (NSTextField* hint = Field(kHintTag)) {
            const Vireo::unistring text = m_dataModel->GetHint();
            hint->setStringValue(text.ToUTF8());
            hint->setHidden(text.empty());
        }
    }
    if (NSTextField* password = Field(kPasswordTag)) {
        password->setDelegate(this);
        std::string empty;
        password->setStringValue(empty);
    }
    MaintainEnablements(nullptr);
}

void EAROpenControllerMac::controlTextDidChange(NSTextField& field)
{
    std::string text = field.stringValue();
    Vireo::unistring typed = Vireo::unistring::FromUTF8(text);
    Wipe(text);
    // The limit counts units of the converted string, not UTF-8 bytes. A longer text is cut to its
    // first kMaxPassword units and shown so before the error comes up.
    if (typed.size() > kMaxPassword) {
        Vireo::unistring cut(typed.str().substr(0, kMaxPassword));
        std::string shown = cut.ToUTF8();
        field.setStringValue(shown);
        Wipe(shown);
        cut.SecureClear();
        TNError::HandleTextLengthError(TNError(kErrTooLong), int(kMaxPassword));
    }
    typed.SecureClear();
    MaintainEnablements(&field);
}

void EAROpenControllerMac::MaintainEnablements(NSObject*)
{
    NSTextField* password = Field(kPasswordTag);
    std::string text = password ? password->stringValue() : std::string();
    m_okEnabled = !text.empty();
    Wipe(text);
    NSWindow* w = window();
    NSView* content = w ? w->contentView() : nullptr;
    if (auto* ok = content ? NSDynamicCast<NSButton>(content->viewWithTag(1)) : nullptr)
        ok->setEnabled(m_okEnabled);
}

void EAROpenControllerMac::OnOK(NSObject* sender)
{
    // Worked out afresh from the field, so an OK action that arrives with an empty password ends
    // here.
    MaintainEnablements(sender);
    if (!m_okEnabled)
        return;
    NSTextField* password = Field(kPasswordTag);
    if (password && m_dataModel) {
        std::string text = password->stringValue();
        Vireo::unistring secret = Vireo::unistring::FromUTF8(text);
        Wipe(text);
        m_dataModel->SetPassword(secret);
        secret.SecureClear();
    }
    // Emptied after the model has the password and before the base class handles OK, so the text
    // does not linger in the control.
    if (password)
        password->setStringValue({});
    TNDialogControllerMac::OnOK(sender);
}

void EAROpenControllerMac::Disconnect()
{
    m_dataModel = nullptr;
    if (NSTextField* password = Field(kPasswordTag)) {
        // The field must not keep calling a controller that is being destroyed, as the destructor
        // comes through here too.
        password->setDelegate(nullptr);
        password->setStringValue({});
    }
}
