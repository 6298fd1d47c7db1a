/*
 * Edits LDAP server settings held in m_info. The constructor reads them from the registry,
 * OnInitDialog copies them into the controls, and the click handlers keep the account and SSL
 * flags current. OnOK reads the controls back and is the one place that saves.
 */
#include "dialogs/TNSpecifyLDAPDlg.h"

#include "dialogs/CTNEditCtl.h"
#include "framework/CMacMessageMap.h"

#include <cstdlib>

MAC_BEGIN_MESSAGE_MAP(TNSpecifyLDAPDlg, CTNDialog)
    MAC_ON_COMMAND_RANGE(TNSpecifyLDAPDlg::kAnonymous, TNSpecifyLDAPDlg::kWithAccount, OnRadioClicked)
    MAC_ON_COMMAND(TNSpecifyLDAPDlg::kUseSSL, OnSSLClicked)
    MAC_ON_COMMAND(TNSpecifyLDAPDlg::kResetPort, OnResetPort)
MAC_END_MESSAGE_MAP()

TNSpecifyLDAPDlg::TNSpecifyLDAPDlg()
    : CTNDialog(kTemplate)
{
    ReadLDAPInfoFromRegistry(m_info);
}

long TNSpecifyLDAPDlg::DoModal()
{
    // The edit controls are bound to their class before the dialog opens; one failure gives 2.
    for (int id : { kAddress, kPort, kSearchBase, kAccount, kPassword })
        if (!AddCtlDynamic(unsigned(id), MAC_RUNTIME_CLASS(CTNEditCtl)))
            return 2;
    return CTNDialog::DoModal();
}

bool TNSpecifyLDAPDlg::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    SetCtlText(kAddress, m_info.serverAddress);
    SetCtlText(kPort, Vireo::unistring::FromASCII(std::to_string(m_info.port)));
    SetCtlText(kSearchBase, m_info.searchBase);
    SetCtlText(kAccount, m_info.accountName);
    SetCtlText(kPassword, m_info.password);
    // Radio index 0 is anonymous and 1 is with an account, as OnOK reads it back.
    SetCtlRadioGroup(kAnonymous, m_info.useAccount ? 1 : 0);
    SetCtlCheck(kUseSSL, m_info.useSSL ? 1 : 0);
    AbleItems();
    return true;
}

void TNSpecifyLDAPDlg::AbleItems()
{
    for (int id : { kAccountLabel, kAccount, kPasswordLabel, kPassword })
        SetCtlEnable(id, m_info.useAccount);
}

void TNSpecifyLDAPDlg::OnRadioClicked(unsigned id)
{
    m_info.useAccount = id == unsigned(kWithAccount);
    AbleItems();
}

void TNSpecifyLDAPDlg::OnSSLClicked() { m_info.useSSL = GetCtlCheck(kUseSSL) != 0; }

void TNSpecifyLDAPDlg::OnResetPort()
{
    // Uses the flag kept by OnSSLClicked, and overwrites whatever port was typed.
    m_info.port = m_info.useSSL ? LDAPServerInfo::kDefaultSSLPort : LDAPServerInfo::kDefaultPort;
    SetCtlText(kPort, Vireo::unistring::FromASCII(std::to_string(m_info.port)));
}

void TNSpecifyLDAPDlg::OnOK()
{
    Vireo::unistring port;
    GetCtlText(kAddress, m_info.serverAddress);
    GetCtlText(kPort, port);
    // Digits are read up to the first other character: "636x" gives 636, and empty text gives 0.
    m_info.port = int32_t(std::strtol(port.ToUTF8().c_str(), nullptr, 10));
    GetCtlText(kSearchBase, m_info.searchBase);
    GetCtlText(kAccount, m_info.accountName);
    GetCtlText(kPassword, m_info.password);
    m_info.useAccount = GetCtlRadioGroup(kAnonymous) == 1;
    m_info.useSSL = GetCtlCheck(kUseSSL) != 0;
    CTNDialog::OnOK();
    WriteLDAPInfoToRegistry(m_info);
}
