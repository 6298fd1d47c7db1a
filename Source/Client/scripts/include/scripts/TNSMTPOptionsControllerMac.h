#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <array>

class NSControl;
class NSTextField;
class SMTPOptionsModel;

// The SMTP options window: sender, server, port, account and password
// (each a calculation), the authentication and the encryption kinds.
class TNSMTPOptionsControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(TNSMTPOptionsControllerMac)
public:
    // The seven texts in the order of their slots (sender name first),
    // their calculation buttons, the two pop-ups and the two labels.
    static constexpr int kFirstTextTag = 101, kFirstSpecifyTag = 111, kAuthenticationTag = 120,
                         kEncryptionTag = 121, kUserNameLabelTag = 130, kPasswordLabelTag = 131;
    static constexpr int kTextCount = 7;

    void setModel(void* model) override;
    void windowDidLoad() override;

    NSUInteger encryptionPopupIndex() const { return m_encryptionPopupIndex; }
    NSUInteger authenticationPopupIndex() const { return m_authenticationPopupIndex; }
    bool isAuthenticationEnabled() const { return m_authenticationPopupIndex != 0; }

    void OnAuthenticationPopupBtn(NSObject* sender);
    void OnEncryptionPopupBtn(NSObject* sender);
    // The seven calculation buttons (the tag names the text).
    void OnSpecifyText(NSObject* sender);
    void OnOK(NSObject* sender);

private:
    NSTextField* textField(int index) const;
    void ableAuthentication();
    void specifyCalculation(int index);
    // Checks a text as a formula of its slot's context; false (reported,
    // and the field made first responder) when it is not one.
    bool validate(int index);

    SMTPOptionsModel* m_dataModel = nullptr;
    std::array<Vireo::HBAbstractKey, kTextCount> m_tableAliasKey {};
    NSUInteger m_encryptionPopupIndex = 0;
    NSUInteger m_authenticationPopupIndex = 0;
};
