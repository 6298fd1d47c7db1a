#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistringSecure.h"

// Asks for the account name and password of a data source. The password
// field is masked and its text is held only as a secret.
class XPasswordDialog : public CTNDialog {
public:
    static constexpr unsigned kTemplate = 4103;
    enum Control { kKeepLogin = 100, kPassword = 101, kUserName = 102, kPrompt = 105, kHidden = 107 };
    static constexpr long kMaxPassword = 255, kMaxUserName = 30000;
    static constexpr size_t kMaxShownName = 30;

    XPasswordDialog(const Vireo::unistring& dataSourceName, const Vireo::unistring& userName,
        const Vireo::unistringSecure& password, bool keepLoginEnabled);

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

    const Vireo::unistring& GetUserName() const { return m_userName; }
    const Vireo::unistringSecure& GetPassword() const { return m_password; }
    bool GetKeepLogin() const { return m_keepLogin; }
    void SetKeepLogin(bool keep) { m_keepLogin = keep; }

    // The name cut after its first max grapheme clusters.
    static Vireo::unistring ShortenedName(const Vireo::unistring& name, size_t max);

private:
    Vireo::unistring m_dataSourceName;
    Vireo::unistring m_userName;
    Vireo::unistringSecure m_password;
    bool m_keepLogin;
    bool m_keepLoginEnabled;
};
