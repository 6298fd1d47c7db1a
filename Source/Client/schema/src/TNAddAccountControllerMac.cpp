/*
 * Runs the macOS dialog for adding an account, moving values from the model into the controls when
 * the window loads and back again on OK. setModel must come before the window loads, because
 * windowDidLoad does its setup only with a model present. The name and password formulas are also
 * reachable by key, which is how the calculation dialog's result gets into a field. The selected
 * popup index decides whether OK is enabled; index 0 is a hidden placeholder, so popup indexes are
 * one higher than the model's.
 */
#include "schema/TNAddAccountControllerMac.h"

#include "dialogs/CalcValidatorModel.h"
#include "schema/TNAddAccountModel.h"
#include "dialogs/TNPasswordCalcTextField.h"

#include "cocoa/TNCalcDialogBridge.h"
#include "cocoa/TNXWindow.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <tuple>

namespace {

// Change notifications, the calculation buttons and the lookups by key all rely on these same
// names.
const char kAccountNameKey[] = "accountNameCalcString";
const char kPasswordKey[] = "passwordCalcString";

// Registers the methods under the selector names that controls use as actions. The names given to
// setAction in windowDidLoad must match these exactly, including the colon that stands for the
// sender argument.
void AddAccountActions(NSClass& cls)
{
    using C = TNAddAccountControllerMac;
    cls.addMethod<C>("onAccountNameButton:", &C::onAccountNameButton);
    cls.addMethod<C>("onPasswordButton:", &C::onPasswordButton);
    cls.addMethod<C>("onPrivilegesMenu:", &C::onPrivilegesMenu);
    cls.addMethod<C>("OnOK:", &C::OnOK);
    cls.addMethod<C>("OnCancel:", &C::OnCancel);
}

// Gives null when there is no window, no content view, no view with that tag, or a view of another
// class, so callers must test the result. The const_cast lets const accessors call window().
template <class T>
T* Control(const TNAddAccountControllerMac& controller, NSInteger tag)
{
    NSWindow* w = const_cast<TNAddAccountControllerMac&>(controller).window();
    return w && w->contentView() ? NSDynamicCast<T>(w->contentView()->viewWithTag(tag)) : nullptr;
}

}

NS_DEFINE_CLASS_FACTORY(TNAddAccountControllerMac, TNDialogControllerMac, AddAccountActions)

TNAddAccountControllerMac::~TNAddAccountControllerMac()
{
    // The fields may outlive the validator they point at.
    if (!isWindowLoaded())
        return;
    // The accessors go through window(), which in AppKit loads a window on demand; the test above
    // keeps destruction from loading one.
    if (TNCalcValidationTextField* name = accountNameTextfield())
        name->setCalcValidatorModel(nullptr);
    if (TNCalcValidationTextField* password = passwordTextField())
        password->setCalcValidatorModel(nullptr);
}

TNCalcValidationTextField* TNAddAccountControllerMac::accountNameTextfield() const
{
    return Control<TNCalcValidationTextField>(*this, kAccountNameTag);
}

TNPasswordCalcTextField* TNAddAccountControllerMac::passwordTextField() const
{
    return Control<TNPasswordCalcTextField>(*this, kPasswordTag);
}

NSButton* TNAddAccountControllerMac::okButton() const { return Control<NSButton>(*this, 1); }

NSPopUpButton* TNAddAccountControllerMac::privilegeSetPopUp() const
{
    return Control<NSPopUpButton>(*this, kPrivilegeSetTag);
}

// The cast from void* is unchecked, so the caller must pass a TNAddAccountModel pointer.
void TNAddAccountControllerMac::setModel(void* model) { m_dataModel = static_cast<TNAddAccountModel*>(model); }

void TNAddAccountControllerMac::windowDidLoad()
{
    TNDialogControllerMac::windowDidLoad();
    if (!m_dataModel)
        return;
    m_calcModel = m_dataModel->CreateCalcValidatorModel();
    TNCalcValidationTextField* name = accountNameTextfield();
    TNPasswordCalcTextField* password = passwordTextField();
    // Without the calculation dialog the two buttons stay visible but disabled, and formulas can
    // still be typed.
    const bool canSpecify = TNCalcDialogBridge::isAvailable();
    for (auto [field, buttonTag, action] : { std::tuple<TNCalcValidationTextField*, NSInteger, const char*> {
                                                 name, kAccountNameButtonTag, "onAccountNameButton:" },
             { password, kPasswordButtonTag, "onPasswordButton:" } }) {
        auto* button = Control<NSButton>(*this, buttonTag);
        if (button) {
            button->setTarget(this);
            button->setAction(action);
            button->setEnabled(canSpecify);
        }
        if (field) {
            // The field receives a plain pointer while m_calcModel keeps ownership, hence the
            // reset in the destructor.
            field->setCalcValidatorModel(m_calcModel.get());
            // Makes the Tab key go from the field to its own button.
            field->setNextKeyView(button);
        }
    }
    setAccountNameCalcString(m_dataModel->GetAccountNameCalc().ToUTF8());
    setPasswordCalcString(m_dataModel->GetPasswordCalc().ToUTF8());
    setPasswordExpireCheck(m_dataModel->GetPasswordExpireCheck() != 0);
    if (NSPopUpButton* popup = privilegeSetPopUp()) {
        popup->setTarget(this);
        popup->setAction("onPrivilegesMenu:");
    }
    // The catalog data must be loaded before the popup is filled from it, and the OK state comes
    // last because it depends on the index chosen while filling.
    m_dataModel->LoadCatalogUIData();
    loadPrivilegeSetPopup();
    ableOKBasedOnPrivilegesMenu();
}

std::string TNAddAccountControllerMac::accountNameCalcString() const
{
    TNCalcValidationTextField* field = accountNameTextfield();
    return field ? field->getStringToBeValidated() : std::string();
}

void TNAddAccountControllerMac::setAccountNameCalcString(const std::optional<std::string>& formula)
{
    // Setting the field inside changeValueForKey ties the change to its key for observers. A
    // missing formula empties the field.
    changeValueForKey(kAccountNameKey, [&] {
        if (TNCalcValidationTextField* field = accountNameTextfield())
            field->setStringValue(formula.value_or(std::string()));
    });
}

std::string TNAddAccountControllerMac::passwordCalcString() const
{
    TNPasswordCalcTextField* field = passwordTextField();
    return field ? field->getStringToBeValidated() : std::string();
}

void TNAddAccountControllerMac::setPasswordCalcString(const std::optional<std::string>& formula)
{
    changeValueForKey(kPasswordKey, [&] {
        // The password field takes its text through setFormula, unlike the name field, which uses
        // setStringValue.
        if (TNPasswordCalcTextField* field = passwordTextField())
            field->setFormula(formula.value_or(std::string()));
    });
}

// Keeps one earlier index so that onPrivilegesMenu can go back. Calling it twice with the same
// index makes both values equal and loses the way back.
void TNAddAccountControllerMac::setPrivilegesKeyIndex(NSInteger index)
{
    m_previousPrivilegesKeyIndex = m_privilegesKeyIndex;
    m_privilegesKeyIndex = index;
    NSPopUpButton* popup = privilegeSetPopUp();
    // After a click the popup already shows the index, so it is changed only when the call came
    // from code.
    if (popup && popup->indexOfSelectedItem() != index)
        popup->selectItemAtIndex(index);
}

bool TNAddAccountControllerMac::passwordExpireCheck() const
{
    NSButton* check = Control<NSButton>(*this, kPasswordExpireTag);
    // A missing checkbox reads as off.
    return check && check->state() == NSControlStateValueOn;
}

void TNAddAccountControllerMac::setPasswordExpireCheck(bool on)
{
    if (NSButton* check = Control<NSButton>(*this, kPasswordExpireTag))
        check->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
}

void TNAddAccountControllerMac::loadPrivilegeSetPopup()
{
    NSPopUpButton* popup = privilegeSetPopUp();
    if (!popup || !m_dataModel)
        return;
    // The order of items fixes the index arithmetic: placeholder at 0, privilege sets from 1, then
    // the separator and the item for a new set. With three sets these are 1 to 3, 4 and 5.
    std::vector<NSPopUpButton::Item> items;
    NSPopUpButton::Item placeholder;
    placeholder.title = m_dataModel->GetPlaceholderLabel().ToUTF8();
    placeholder.hidden = true;
    items.push_back(std::move(placeholder));
    for (const TNAddAccountModel::MenuItem& entry : m_dataModel->GetCatalogUIItemList()) {
        NSPopUpButton::Item item;
        item.title = entry.name.ToUTF8();
        item.enabled = entry.enabled;
        items.push_back(std::move(item));
    }
    NSPopUpButton::Item separator;
    separator.separator = true;
    items.push_back(std::move(separator));
    NSPopUpButton::Item add;
    add.title = m_dataModel->GetNewPrivilegeMenuItemStr().ToUTF8();
    items.push_back(std::move(add));
    popup->setItems(std::move(items));

    // The model counts from 0 without the placeholder, so position 0 becomes popup index 1. A
    // negative position means no match, and the previous index is used.
    const int position = m_dataModel->GetIndexFromPrivilegesKey();
    if (position >= 0)
        setPrivilegesKeyIndex(position + 1);
    else
        setPrivilegesKeyIndex(m_previousPrivilegesKeyIndex != 0 ? m_previousPrivilegesKeyIndex : 0);
}

void TNAddAccountControllerMac::ableOKBasedOnPrivilegesMenu()
{
    NSButton* ok = okButton();
    if (!ok)
        return;
    // With only the placeholder selected, OK is disabled and loses the Return key, so Return
    // cannot press it. Any other index gives it back the key and the focus.
    if (m_privilegesKeyIndex == 0) {
        ok->setEnabled(false);
        ok->setKeyEquivalent("");
        return;
    }
    ok->setEnabled(true);
    window()->makeFirstResponder(ok);
    ok->setKeyEquivalent("\r");
}

void TNAddAccountControllerMac::onPrivilegesMenu(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!popup || !m_dataModel)
        return;
    const NSInteger chosen = popup->indexOfSelectedItem();
    const NSPopUpButton::Item* item = popup->itemAtIndex(chosen);
    // Stored before the item is examined, so the previous index holds the earlier choice. Going
    // from 2 to the new-set item at 5 gives previous 2 and current 5; if no set is added, the
    // selection returns to 2.
    setPrivilegesKeyIndex(chosen);
    // The new-set item is recognised by its title, since its index moves with the number of sets.
    // The item pointer is not used after the reload, which replaces the items.
    if (item && item->title == m_dataModel->GetNewPrivilegeMenuItemStr().ToUTF8()) {
        if (m_dataModel->AddNewPrivilege())
            loadPrivilegeSetPopup();
        else
            setPrivilegesKeyIndex(m_previousPrivilegesKeyIndex);
    }
    ableOKBasedOnPrivilegesMenu();
}

void TNAddAccountControllerMac::specifyCalculation(const std::string& key, TNCalcValidationTextField* field)
{
    if (!m_dataModel || !field)
        return;
    const std::optional<std::string> formula = TNCalcDialogBridge::textCalcDialogForStringFileUser(
        field->getStringToBeValidated(), *m_dataModel->GetFileUser());
    // No value means the calculation dialog gave no result, and the field keeps its text. An empty
    // formula is still a value and is stored.
    if (!formula)
        return;
    setValueForKey(NSString::stringWithUTF8String(*formula), key);
    if (field->acceptsFirstResponder())
        field->selectText();
}

void TNAddAccountControllerMac::onAccountNameButton(NSObject*)
{
    specifyCalculation(kAccountNameKey, accountNameTextfield());
}

void TNAddAccountControllerMac::onPasswordButton(NSObject*) { specifyCalculation(kPasswordKey, passwordTextField()); }

void TNAddAccountControllerMac::OnOK(NSObject* sender)
{
    NSWindow* w = window();
    auto* tnx = NSDynamicCast<TNXWindow>(w);
    // Making the window its own first responder ends editing in the current field. If the field
    // refuses, or pending validation fails, nothing is written to the model and the dialog stays
    // open.
    if (!w || !m_dataModel || !w->makeFirstResponder(w) || (tnx && !tnx->performPendingValidation()))
        return;
    m_dataModel->SetAccountNameCalc(Vireo::unistring::FromUTF8(accountNameCalcString()));
    std::string typed = passwordCalcString();
    Vireo::unistring password = Vireo::unistring::FromUTF8(typed);
    std::fill(typed.begin(), typed.end(), '\0');
    // The model must take the password before SecureClear wipes the string passed to it.
    m_dataModel->SetPasswordCalc(password);
    password.SecureClear();
    m_dataModel->SetPasswordExpireCheck(passwordExpireCheck() ? 1 : 0);
    // Reverses the shift made while filling the popup: index 1 is the model's 0, and the
    // placeholder would become -1.
    m_dataModel->SetPrivilegesKeyWithIndex(int(m_privilegesKeyIndex) - 1);
    // The base OnOK runs only after a successful commit. Otherwise the dialog stays open and the
    // focus goes to the account name for another try.
    if (m_dataModel->CommitSettings()) {
        TNDialogControllerMac::OnOK(sender);
        return;
    }
    TNCalcValidationTextField* name = accountNameTextfield();
    if (!name || !name->acceptsFirstResponder())
        return;
    if (!tnx) {
        w->makeFirstResponder(name);
        return;
    }
    // Validation is held off just for this focus change and must be switched on again afterwards,
    // or later edits would go unchecked.
    tnx->validationManager().setSuppressValidation(true);
    tnx->makeFirstResponder(name);
    tnx->validationManager().setSuppressValidation(false);
}

NSRef<NSObject> TNAddAccountControllerMac::valueForKey(const std::string& key)
{
    // The two formulas are read from the fields at the time of the call, so the result includes
    // text not yet written to the model.
    if (key == kAccountNameKey)
        return NSString::stringWithUTF8String(accountNameCalcString());
    if (key == kPasswordKey)
        return NSString::stringWithUTF8String(passwordCalcString());
    return NSKeyValueObservable::valueForKey(key);
}

bool TNAddAccountControllerMac::storeValueForKey(const NSRef<NSObject>& value, const std::string& key)
{
    // A null value or one that is not a string leaves formula without a value, which empties the
    // field for either of the two keys. Other keys go to the base class unchanged.
    auto* text = NSDynamicCast<NSString>(value.get());
    std::optional<std::string> formula;
    if (text)
        formula = text->UTF8String();
    if (key == kAccountNameKey)
        setAccountNameCalcString(formula);
    else if (key == kPasswordKey)
        setPasswordCalcString(formula);
    else
        return NSKeyValueObservable::storeValueForKey(value, key);
    return true;
}
