#pragma once

#include "Plinth/Mutex.h"
#include "Stratum/DBError.h"
#include "Stratum/DBHostAddress.h"
#include "Stratum/HostInfo.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace Vireo {

class DNSSDBrowser;

// How the program reaches hosts: the hosts announced on the local network
// and the connection settings a typed address gets.
//
// Hosts are browsed over DNS-SD as services of type kServiceType, through
// the system's daemon. Where no daemon answers, hosts announce themselves
// by a file each in the announcement folder ($TN_HOST_ANNOUNCE_DIR, else
// $XDG_RUNTIME_DIR/tablinum-nova/hosts): the address on the first line,
// the host's name on the second.
class RCNetworkStack {
public:
    static constexpr const char* kServiceType = "_tablinum._tcp";
    // How long a list asked for waits for the daemon's first answers.
    static constexpr std::chrono::milliseconds kFirstAnswersWait { 2000 };

    static RCNetworkStack& Instance();
    RCNetworkStack();
    ~RCNetworkStack();

    // Starts browsing; never waits for the daemon.
    DBError Initialize(bool);
    // The hosts browsed, or, when no daemon has answered within
    // kFirstAnswersWait, every well-formed announcement; sorted by name
    // and address.
    void GetLocalHostList(std::vector<HostInfo>& hosts) const;
    // Ends browsing; the next list starts it again.
    void StopBrowsing();
    // A resolved service as a host: its name as text, the address and
    // port as given. False for a name with control characters or an
    // address no connection can use.
    static bool HostFromService(std::string_view name, std::string_view address, uint16_t port, HostInfo& host);
    // The connection to a host: verified TLS unless set otherwise here.
    // Host workers ask on their own threads.
    DBHostAddress ToHostAddress(const HostInfo& host) const;
    void SetConnectionDefaults(const DBHostAddress& defaults);
    DBHostAddress GetConnectionDefaults() const;

    static std::filesystem::path AnnouncementFolder();

private:
    // The browser, started anew after no daemon answered.
    DNSSDBrowser* Browser() const;

    mutable Mutex m_mutex; // guards m_defaults
    DBHostAddress m_defaults;
    mutable std::mutex m_browserMutex;
    mutable std::unique_ptr<DNSSDBrowser> m_browser;
};

}
