#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTextFieldDelegate.h"

class EAROpenModel;
class NSTextField;

// The dialog asking for the password of an encrypted file: the preamble,
// the password field (at most kMaxPassword characters), the hint when there
// is one; OK only with a password typed.
class EAROpenControllerMac : public TNDialogControllerMac, public NSTextFieldDelegate {
    NS_DECLARE_CLASS(EAROpenControllerMac)
public:
    static constexpr int kPreambleTag = 10, kPasswordTag = 11, kHintTag = 12;
    static constexpr size_t kMaxPassword = 100;
    static constexpr int16_t kErrTooLong = 3951;

    ~EAROpenControllerMac() override;

    void setModel(void* model) override;
    void windowDidLoad() override;
    void controlTextDidChange(NSTextField& field) override;
    void MaintainEnablements(NSObject* sender);
    void OnOK(NSObject* sender);
    // Forgets the model and wipes what was typed.
    void Disconnect();

private:
    NSTextField* Field(int tag);

    EAROpenModel* m_dataModel = nullptr;
    bool m_okEnabled = false;
};
