#pragma once

#include "cocoa/TNDialogControllerMac.h"

class NSView;
class SendMailModelEx;

// The Send Mail window: To, CC, BCC, subject and message (each a
// calculation, with a pull-down that inserts a field, a formula or a
// file's text), the three found-set switches, the sending mode and
// method, and the attachment.
class TNSendMailControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(TNSendMailControllerMac)
public:
    // The five texts (To first, the message last) and their pull-downs.
    static constexpr int kFirstTextTag = 101, kMessageTag = 105, kFirstPopupTag = 111, kFirstCollectTag = 121,
                         kFirstSendModeTag = 131, kSendViaTag = 140, kSMTPButtonTag = 141, kAttachCheckTag = 150,
                         kAttachButtonTag = 151, kAttachNameTag = 152;
    static constexpr int kTextCount = 5;
    // Items of the pull-downs.
    enum PopupItem : int { kPickField = 1, kPickCalculation = 2, kPickTextFile = 3 };

    void setModel(void* model) override;
    void windowDidLoad() override;

    NSUInteger sendMailRadioIndex() const { return m_sendMailRadioIndex; }
    NSUInteger sendViaPopupIndex() const { return m_sendViaPopupIndex; }
    bool isSendViaEmailClient() const { return m_sendViaPopupIndex == 0; }

    // The five pull-downs (the tag names the text).
    void OnTextPopupBtn(NSObject* sender);
    void OnCollectCheck(NSObject* sender);
    void OnSendModeRadio(NSObject* sender);
    void OnSendViaPopupBtn(NSObject* sender);
    void OnSMTPOptionsBtnHit(NSObject* sender);
    void OnAttachCheckHit(NSObject* sender);
    void OnAttachBtnHit(NSObject* sender);
    void OnOK(NSObject* sender);

private:
    NSView* control(int tag) const;
    std::string textOf(int index) const;
    void setTextOf(int index, const std::string& text);
    void updateAttachedFileName();
    void ableAttachment(bool on);

    SendMailModelEx* m_dataModel = nullptr;
    NSUInteger m_sendMailRadioIndex = 0;
    NSUInteger m_sendViaPopupIndex = 0;
    NSUInteger m_collect[3] = {};
};
