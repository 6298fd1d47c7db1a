#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

// A titled prompt with a message for an account name and password, used to
// confirm full access.
class CUserNamePasswordDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 4103;
    enum : int { kHiddenFirst = 100, kPasswordEdit = 101, kAccountEdit = 102, kHiddenSecond = 103,
        kMessageText = 105 };
    static constexpr size_t kMaxLength = 100;

    CUserNamePasswordDlog(const Vireo::unistring& title, const Vireo::unistring& message,
        Vireo::unistring& accountName, Vireo::unistring& password);

    bool OnInitDialog() override;
    void OnOK() override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_PASSWORDDIALOG_USERNAME"; }

private:
    const Vireo::unistring& m_title;
    const Vireo::unistring& m_message;
    Vireo::unistring& m_accountName;
    Vireo::unistring& m_password;
};
