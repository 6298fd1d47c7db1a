#pragma once

#include "Stratum/DBError.h"
#include "Stratum/DBHostAddress.h"
#include "Stratum/HostInfo.h"

#include <filesystem>
#include <vector>

namespace Vireo {

// How the program reaches hosts: the hosts announced on this machine's
// network and the connection settings a typed address gets.
//
// Hosts announce themselves by a file each in the announcement folder
// ($TN_HOST_ANNOUNCE_DIR, else $XDG_RUNTIME_DIR/tablinum-nova/hosts): the
// address on the first line, the host's name on the second.
class RCNetworkStack {
public:
    static RCNetworkStack& Instance();

    DBError Initialize(bool);
    // Every well-formed announcement, sorted by name and address.
    void GetLocalHostList(std::vector<HostInfo>& hosts) const;
    // The connection to a host: verified TLS unless set otherwise here.
    DBHostAddress ToHostAddress(const HostInfo& host) const;
    void SetConnectionDefaults(const DBHostAddress& defaults) { m_defaults = defaults; }
    const DBHostAddress& GetConnectionDefaults() const { return m_defaults; }

    static std::filesystem::path AnnouncementFolder();

private:
    DBHostAddress m_defaults;
};

}
