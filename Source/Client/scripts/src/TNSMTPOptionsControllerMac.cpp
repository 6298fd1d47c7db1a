/*
 * Runs the SMTP options dialog between its controls and an SMTPOptionsModel. setModel copies the
 * popup choices and table keys into members, and it has to come before windowDidLoad, which sets
 * the popups from them. Typed text stays in the fields until OnOK has checked it and written
 * everything to the options. One index from 0 up ties together a text field, its Specify button
 * and its mail option, through view tags and SlotOf.
 */
#include "scripts/TNSMTPOptionsControllerMac.h"

#include "MailFormulaCheck.h"
#include "SMTPOptionsModel.h"

#include "Trellis/TNMailOptions.h"
#include "Trellis/TNWindowModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

using Vireo::Mail::MailCalculations;

constexpr int kTextResult = 1, kNumberResult = 2;
// Account and password come last, so kAccountIndex also serves as the number of fields that apply
// without authentication.
constexpr int kPortIndex = 4, kAccountIndex = 5, kPasswordIndex = 6;

// Index 0 is kSenderName and the rest follow by addition, so the enumeration must keep these
// options consecutive and in the order of the fields.
MailCalculations SlotOf(int index) { return MailCalculations(Vireo::Mail::kSenderName + index); }

// Each name here must match the string given to setAction in windowDidLoad or used by the window's
// own controls, or the action is not found.
void AddSMTPActions(NSClass& cls)
{
    cls.addMethod<TNSMTPOptionsControllerMac>("OnAuthenticationPopupBtn:",
        &TNSMTPOptionsControllerMac::OnAuthenticationPopupBtn);
    cls.addMethod<TNSMTPOptionsControllerMac>("OnEncryptionPopupBtn:", &TNSMTPOptionsControllerMac::OnEncryptionPopupBtn);
    cls.addMethod<TNSMTPOptionsControllerMac>("OnSpecifyText:", &TNSMTPOptionsControllerMac::OnSpecifyText);
    cls.addMethod<TNSMTPOptionsControllerMac>("OnOK:", &TNSMTPOptionsControllerMac::OnOK);
}

}

NS_DEFINE_CLASS_FACTORY(TNSMTPOptionsControllerMac, TNDialogControllerMac, AddSMTPActions)

NSTextField* TNSMTPOptionsControllerMac::textField(int index) const
{
    NSView* content = const_cast<TNSMTPOptionsControllerMac*>(this)->window()->contentView();
    // Yields null when the tag is missing or belongs to another kind of view, so callers test the
    // result.
    return NSDynamicCast<NSTextField>(content->viewWithTag(kFirstTextTag + index));
}

void TNSMTPOptionsControllerMac::setModel(void* model)
{
    m_dataModel = static_cast<SMTPOptionsModel*>(model);
    if (!m_dataModel)
        return;
    m_encryptionPopupIndex = NSUInteger(m_dataModel->GetEncryptionType());
    // Stored types start at 1 and popup rows at 0, so type 2 selects row 1. A stored 0 would give
    // -1 and is shown as row 0. OnOK adds the 1 back; the encryption type needs no such shift.
    const int auth = m_dataModel->GetAuthenticationType() - 1;
    m_authenticationPopupIndex = auth < 0 ? 0 : NSUInteger(auth);
    for (int i = 0; i < kTextCount; ++i)
        m_tableAliasKey[size_t(i)] = m_dataModel->GetOptions().GetContextKey(SlotOf(i));
}

void TNSMTPOptionsControllerMac::windowDidLoad()
{
    TNDialogControllerMac::windowDidLoad();
    NSView* content = window()->contentView();
    if (auto* auth = NSDynamicCast<NSPopUpButton>(content->viewWithTag(kAuthenticationTag))) {
        for (const char* title : { "None", "Plain Text" })
            auth->addItemWithTitle(title);
        // The selection comes after the items are added, since a row must exist before it can be
        // selected.
        auth->selectItemAtIndex(NSInteger(m_authenticationPopupIndex));
        auth->setTarget(this);
        auth->setAction("OnAuthenticationPopupBtn:");
    }
    if (auto* crypt = NSDynamicCast<NSPopUpButton>(content->viewWithTag(kEncryptionTag))) {
        for (const char* title : { "None", "SSL", "TLS" })
            crypt->addItemWithTitle(title);
        crypt->selectItemAtIndex(NSInteger(m_encryptionPopupIndex));
        crypt->setTarget(this);
        crypt->setAction("OnEncryptionPopupBtn:");
    }
    for (int i = 0; i < kTextCount; ++i)
        if (auto* button = NSDynamicCast<NSButton>(content->viewWithTag(kFirstSpecifyTag + i))) {
            button->setTarget(this);
            button->setAction("OnSpecifyText:");
        }
    if (!m_dataModel)
        return;
    const Vireo::TNMailOptions& options = m_dataModel->GetOptions();
    // Stops before the account and password, which are filled in separately below.
    for (int i = 0; i < kAccountIndex; ++i)
        if (NSTextField* field = textField(i))
            field->setStringValue(options.GetText(SlotOf(i)).ToUTF8());
    // An empty port field is given 25, the standard SMTP port. It becomes part of the options only
    // if the user confirms.
    if (NSTextField* port = textField(kPortIndex); port && port->stringValue().empty())
        port->setStringValue("25");
    // Without authentication the account and password stay empty.
    if (isAuthenticationEnabled()) {
        if (NSTextField* account = textField(kAccountIndex))
            account->setStringValue(options.GetText(Vireo::Mail::kAccount).ToUTF8());
        if (NSTextField* password = textField(kPasswordIndex))
            password->setStringValue(options.GetText(Vireo::Mail::kPassword).ToUTF8());
    }
    ableAuthentication();
}

void TNSMTPOptionsControllerMac::ableAuthentication()
{
    NSView* content = window()->contentView();
    const bool on = isAuthenticationEnabled();
    for (int tag : { kUserNameLabelTag, kPasswordLabelTag, kFirstTextTag + kAccountIndex,
             kFirstTextTag + kPasswordIndex, kFirstSpecifyTag + kAccountIndex, kFirstSpecifyTag + kPasswordIndex })
        if (auto* control = NSDynamicCast<NSControl>(content->viewWithTag(tag)))
            control->setEnabled(on);
}

void TNSMTPOptionsControllerMac::OnAuthenticationPopupBtn(NSObject* sender)
{
    // With no item selected the index is -1, and the previous choice is kept.
    if (auto* popup = NSDynamicCast<NSPopUpButton>(sender); popup && popup->indexOfSelectedItem() >= 0)
        m_authenticationPopupIndex = NSUInteger(popup->indexOfSelectedItem());
    ableAuthentication();
}

void TNSMTPOptionsControllerMac::OnEncryptionPopupBtn(NSObject* sender)
{
    if (auto* popup = NSDynamicCast<NSPopUpButton>(sender); popup && popup->indexOfSelectedItem() >= 0)
        m_encryptionPopupIndex = NSUInteger(popup->indexOfSelectedItem());
}

void TNSMTPOptionsControllerMac::OnSpecifyText(NSObject* sender)
{
    auto* button = NSDynamicCast<NSButton>(sender);
    if (!button)
        return;
    // The button's tag gives the field: kFirstSpecifyTag + 4 is the port. A tag outside the range
    // is ignored.
    const int index = int(button->tag()) - kFirstSpecifyTag;
    if (index < 0 || index >= kTextCount)
        return;
    // What is pending elsewhere is checked first.
    for (int i = 0; i < kTextCount; ++i)
        if (i != index && window()->firstResponder() == textField(i) && !validate(i))
            return;
    specifyCalculation(index);
}

void TNSMTPOptionsControllerMac::specifyCalculation(int index)
{
    NSTextField* field = textField(index);
    if (!field || !m_dataModel)
        return;
    // Works on a copy of the field's text, so cancelling the calculation dialog leaves the field
    // as it was.
    Vireo::unistring text = Vireo::unistring::FromUTF8(field->stringValue());
    const int result = index == kPortIndex ? kNumberResult : kTextResult;
    NSResponder* first = window()->firstResponder();
    if (m_dataModel->SpecifyCalculation(m_tableAliasKey[size_t(index)], text, result)) {
        field->setStringValue(text.ToUTF8());
        window()->makeFirstResponder(field);
    } else if (first == textField(kPasswordIndex)) {
        window()->makeFirstResponder(first);
    }
    // The copy may have come from the password field, so it is wiped rather than just released.
    text.SecureClear();
}

// Checks one field's formula against its table. A missing field, model or window counts as valid
// because nothing can be checked. On failure the field gets the focus, so the user sees which one
// stopped the action.
bool TNSMTPOptionsControllerMac::validate(int index)
{
    NSTextField* field = textField(index);
    if (!field || !m_dataModel || !m_dataModel->GetWindow())
        return true;
    if (MailFormulaCheck(*m_dataModel->GetWindow(), field->stringValue(), m_dataModel->GetOptions().GetContextKey(SlotOf(index))))
        return true;
    window()->makeFirstResponder(field);
    return false;
}

void TNSMTPOptionsControllerMac::OnOK(NSObject* sender)
{
    if (!m_dataModel) {
        TNDialogControllerMac::OnOK(sender);
        return;
    }
    // With authentication off only indexes 0 to 4 are checked, since the account and password
    // fields are then disabled.
    const int checked = isAuthenticationEnabled() ? kTextCount : kAccountIndex;
    // All checks finish before the first option is set, so a failed one leaves the options
    // unchanged and the dialog open.
    for (int i = 0; i < checked; ++i)
        if (!validate(i))
            return;
    m_dataModel->SetEncryptionType(int16_t(m_encryptionPopupIndex));
    m_dataModel->SetAuthenticationType(int16_t(m_authenticationPopupIndex + 1));
    Vireo::TNMailOptions& options = m_dataModel->GetOptions();
    // Runs over all the fields, including those not checked above. A field that is missing from
    // the window stores empty text.
    for (int i = 0; i < kTextCount; ++i) {
        NSTextField* field = textField(i);
        options.SetText(SlotOf(i), field ? Vireo::unistring::FromUTF8(field->stringValue()) : Vireo::unistring());
        options.SetContextKey(SlotOf(i), m_tableAliasKey[size_t(i)]);
    }
    // The base class handles OK last, when the options already hold the new values.
    TNDialogControllerMac::OnOK(sender);
}
