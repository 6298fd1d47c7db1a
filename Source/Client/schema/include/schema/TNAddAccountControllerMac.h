#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSKeyValueObservable.h"

#include <memory>
#include <optional>
#include <string>

class CalcValidatorModel;
class NSButton;
class NSPopUpButton;
class TNAddAccountModel;
class TNCalcValidationTextField;
class TNPasswordCalcTextField;

// The options of the step that adds an account: the account name and the
// password as formulas, the password-expire check and the privilege set,
// with an item that makes a new set.
class TNAddAccountControllerMac : public TNDialogControllerMac, public NSKeyValueObservable {
    NS_DECLARE_CLASS(TNAddAccountControllerMac)
public:
    static constexpr NSInteger kAccountNameTag = 101, kAccountNameButtonTag = 102, kPasswordTag = 103,
                               kPasswordButtonTag = 104, kPrivilegeSetTag = 105, kPasswordExpireTag = 106;

    TNAddAccountControllerMac() = default;
    ~TNAddAccountControllerMac() override;

    // Before the window loads; the model is not owned.
    void setModel(void* model) override;
    void windowDidLoad() override;

    TNCalcValidationTextField* accountNameTextfield() const;
    TNPasswordCalcTextField* passwordTextField() const;
    NSButton* okButton() const;
    NSPopUpButton* privilegeSetPopUp() const;
    CalcValidatorModel* calcModel() const { return m_calcModel.get(); }

    std::string accountNameCalcString() const;
    // None stores the empty string.
    void setAccountNameCalcString(const std::optional<std::string>& formula);
    std::string passwordCalcString() const;
    void setPasswordCalcString(const std::optional<std::string>& formula);
    // 0 is the hidden item for no set; set i of the model's list is i + 1.
    NSInteger privilegesKeyIndex() const { return m_privilegesKeyIndex; }
    void setPrivilegesKeyIndex(NSInteger index);
    NSInteger previousPrivilegesKeyIndex() const { return m_previousPrivilegesKeyIndex; }
    bool passwordExpireCheck() const;
    void setPasswordExpireCheck(bool on);

    void onAccountNameButton(NSObject* sender);
    void onPasswordButton(NSObject* sender);
    void onPrivilegesMenu(NSObject* sender);
    void OnOK(NSObject* sender);
    void OnCancel(NSObject* sender) { TNDialogControllerMac::OnCancel(sender); }

    NSRef<NSObject> valueForKey(const std::string& key) override;

protected:
    bool storeValueForKey(const NSRef<NSObject>& value, const std::string& key) override;

private:
    void loadPrivilegeSetPopup();
    void ableOKBasedOnPrivilegesMenu();
    void specifyCalculation(const std::string& key, TNCalcValidationTextField* field);

    TNAddAccountModel* m_dataModel = nullptr;
    std::unique_ptr<CalcValidatorModel> m_calcModel;
    NSInteger m_privilegesKeyIndex = 0;
    NSInteger m_previousPrivilegesKeyIndex = 0;
};
