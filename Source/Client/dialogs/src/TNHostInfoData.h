#pragma once

#include "framework/XListDataSpec.h"

#include "Stratum/HostInfo.h"

#include <vector>

class CMacListCtrl;

// The host list's model: its rows are the hosts of a vector it does not own.
class TNHostInfoData : public XListDataSpec {
public:
    explicit TNHostInfoData(std::vector<Vireo::HostInfo>& hosts, CMacListCtrl* control = nullptr);

    // "name (address:port)", or the name alone without an address.
    Vireo::unistring GetItemText(int row, int column) const override;
    bool GetItemData(int row, Vireo::HostInfo& out) const;
    bool SetItemData(int row, const Vireo::HostInfo& host);
    void InsertItemData(int row, const Vireo::HostInfo& host);
    // Removes every selected row from the list and the hosts.
    void DeleteSelectedItems(CMacListCtrl& list);
    // Follows the vector after it changed as a whole.
    void SyncRowCount() { SetItemCount(int(m_hosts.size())); }

private:
    std::vector<Vireo::HostInfo>& m_hosts;
};
