#include "dialogs/TNRemoteFavoriteDlg.h"

#include "dialogs/CNetSelectDlog.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"

namespace {

constexpr int kTextChanged = 0x300;

bool ParsesAsAddress(const Vireo::unistring& text)
{
    Vireo::RCNetAddress address;
    return address.SetAddress(text);
}

}

MAC_BEGIN_MESSAGE_MAP(TNRemoteFavoriteDlg, CTNDialog)
    MAC_ON_COMMAND_RANGE(TNRemoteFavoriteDlg::kListFromHost, TNRemoteFavoriteDlg::kNamedFiles, OnRadioClicked)
    MAC_ON_CONTROL(kTextChanged, TNRemoteFavoriteDlg::kAddress, OnAddressEdited)
MAC_END_MESSAGE_MAP()

TNRemoteFavoriteDlg::TNRemoteFavoriteDlg(const Vireo::HostInfo& host, HostAction action)
    : CTNDialog(kTemplate)
    , m_host(host)
    , m_action(action)
{
}

bool TNRemoteFavoriteDlg::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    for (int id : { kFileNames, kAddress, kName })
        if (NSView* edit = GetCocoaControl(unsigned(id), "NSView"))
            CocoaEditCtlSetLimitText(edit, kMaxLength);
    SetCtlText(kAddress, m_host.address.GetAddressAndPortText());
    SetCtlText(kName, m_host.hostName);
    Vireo::unistring failed = u"\r";
    failed.append(CNetSelectDlog::ListFailedMessage().str());
    // File names travel with carriage returns; the field shows one a line.
    Vireo::unistring names = m_host.fileNames == failed ? Vireo::unistring() : m_host.fileNames;
    for (char16_t& ch : names.str())
        if (ch == u'\r')
            ch = u'\n';
    SetCtlText(kFileNames, names);
    const int radio = m_host.listFromHost ? kListFromHost : kNamedFiles;
    SetCtlRadioGroup(kListFromHost, radio - kListFromHost);
    OnRadioClicked(unsigned(radio));
    OnAddressEdited();
    (void)m_action;
    return true;
}

void TNRemoteFavoriteDlg::OnRadioClicked(unsigned id)
{
    const bool named = id == unsigned(kNamedFiles);
    SetCtlEnable(kFileNames, named);
    SetCtlEnable(kFileNamesLabel, named);
}

void TNRemoteFavoriteDlg::OnAddressEdited()
{
    Vireo::unistring text;
    GetCtlText(kAddress, text);
    // A malformed address says so under the field and cannot be taken.
    const bool good = ParsesAsAddress(text);
    ShowCtl(kAddressHint, !text.empty() && !good, 1);
    SetCtlEnable(1, good);
}

void TNRemoteFavoriteDlg::OnOK()
{
    Vireo::unistring address, name, names;
    GetCtlText(kAddress, address);
    GetCtlText(kName, name);
    GetCtlText(kFileNames, names);
    Vireo::HostInfo host = m_host;
    host.address.Clear();
    if (!host.address.SetAddress(address)) {
        OnAddressEdited();
        return;
    }
    host.hostName = name;
    for (char16_t& ch : names.str())
        if (ch == u'\n')
            ch = u'\r';
    host.fileNames = names;
    host.listFromHost = GetCtlRadioGroup(kListFromHost) == 0;
    m_host = host;
    CTNDialog::OnOK();
}
