#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

class CMacDataExchange;

// The change-password dialog: old password, new password and its
// confirmation for one account, with a live quality description and
// mismatch note. It only collects the texts; the caller changes the
// password.
class CChangePasswordDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1526;
    enum : int { kOldEdit = 100, kNewEdit = 101, kConfirmEdit = 102, kQualityText = 307, kMismatchText = 308 };
    static constexpr size_t kMaxLength = 100;
    static constexpr int16_t kErrMismatch = 3851;

    CChangePasswordDlog(const Vireo::unistring& accountName, Vireo::unistring& oldPassword,
        Vireo::unistring& newPassword, bool mustChange);
    ~CChangePasswordDlog() override;

    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_PASSWORDDIALOG_CHANGE"; }

    void OnEditNewPasswordText();

private:
    const Vireo::unistring& m_accountName;
    Vireo::unistring& m_oldPassword;
    Vireo::unistring& m_newPassword;
    bool m_mustChange;
};
