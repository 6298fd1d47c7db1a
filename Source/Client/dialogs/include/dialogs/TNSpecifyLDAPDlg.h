#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/DirectoryService.h"

// The directory settings of the open-remote dialog: server, port, search
// base and how to bind. OK stores them.
class TNSpecifyLDAPDlg : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum : int { kAddress = 104, kAccountLabel = 105, kAccount = 106, kPasswordLabel = 107, kPassword = 108,
        kPort = 110, kResetPort = 111, kSearchBase = 113, kAnonymous = 114, kWithAccount = 115, kUseSSL = 120 };
    static constexpr uint32_t kTemplate = 5045;

    TNSpecifyLDAPDlg();

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnRadioClicked(unsigned id);
    void OnSSLClicked();
    void OnResetPort();

    const LDAPServerInfo& GetInfo() const { return m_info; }

private:
    void AbleItems();

    LDAPServerInfo m_info;
};
