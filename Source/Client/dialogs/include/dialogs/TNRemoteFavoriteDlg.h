#pragma once

#include "dialogs/CTNDialog.h"

#include "Stratum/HostInfo.h"

// Edits a favourite host: its address, its name, and whether its files are
// listed from the host or named here.
class TNRemoteFavoriteDlg : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum HostAction : int { kRetitle = 0, kKeepTitle = 1 };
    enum : int { kAddress = 100, kName = 101, kListFromHost = 102, kNamedFiles = 103, kFileNames = 104,
        kFileNamesLabel = 109, kAddressHint = 110 };
    static constexpr uint32_t kTemplate = 5044;
    static constexpr long kMaxLength = 30000;

    TNRemoteFavoriteDlg(const Vireo::HostInfo& host, HostAction action);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnRadioClicked(unsigned id);
    void OnAddressEdited();

    const Vireo::HostInfo& GetHost() const { return m_host; }

private:
    Vireo::HostInfo m_host;
    HostAction m_action;
};
