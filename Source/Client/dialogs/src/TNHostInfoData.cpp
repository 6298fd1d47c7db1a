#include "TNHostInfoData.h"

#include "framework/CMacListCtrl.h"

#include <algorithm>

TNHostInfoData::TNHostInfoData(std::vector<Vireo::HostInfo>& hosts, CMacListCtrl* control)
    : XListDataSpec(control)
    , m_hosts(hosts)
{
}

Vireo::unistring TNHostInfoData::GetItemText(int row, int) const
{
    if (row < 0 || size_t(row) >= m_hosts.size())
        return {};
    const Vireo::HostInfo& host = m_hosts[size_t(row)];
    const Vireo::unistring address = host.address.GetAddressAndPortText();
    if (address.empty())
        return host.hostName;
    Vireo::unistring text = host.hostName;
    text.append(u" (");
    text.append(address.str());
    text.append(u")");
    return text;
}

bool TNHostInfoData::GetItemData(int row, Vireo::HostInfo& out) const
{
    if (row < 0 || size_t(row) >= m_hosts.size())
        return false;
    out = m_hosts[size_t(row)];
    return true;
}

bool TNHostInfoData::SetItemData(int row, const Vireo::HostInfo& host)
{
    if (row < 0 || size_t(row) >= m_hosts.size())
        return false;
    m_hosts[size_t(row)] = host;
    RedrawItems(row, row);
    return true;
}

void TNHostInfoData::InsertItemData(int row, const Vireo::HostInfo& host)
{
    row = std::clamp(row, 0, int(m_hosts.size()));
    m_hosts.insert(m_hosts.begin() + row, host);
    XListDataSpec::InsertItem(row, -1, {}, false);
}

void TNHostInfoData::DeleteSelectedItems(CMacListCtrl& list)
{
    for (long row = GetItemCount() - 1; row >= 0; --row) {
        if (!list.IsItemSelected(row))
            continue;
        m_hosts.erase(m_hosts.begin() + row);
        DeleteItem(int(row), 1);
    }
}
