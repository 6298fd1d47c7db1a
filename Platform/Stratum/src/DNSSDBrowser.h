#pragma once

#include "Stratum/HostInfo.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

struct AvahiThreadedPoll;
struct AvahiClient;
struct AvahiServiceBrowser;

namespace Vireo {

// Browses one service type on the local network through the system's
// DNS-SD daemon. Connecting and the daemon's answers happen on threads of
// the browser's own; callers read what has been resolved so far under the
// mutex and never wait past the time they give.
class DNSSDBrowser {
public:
    explicit DNSSDBrowser(std::string type);
    ~DNSSDBrowser();
    DNSSDBrowser(const DNSSDBrowser&) = delete;
    DNSSDBrowser& operator=(const DNSSDBrowser&) = delete;

    // Starts connecting to the daemon; returns at once.
    void Start();
    // False once no daemon answered or it went away.
    bool IsRunning() const;
    // The hosts resolved so far, after waiting at most wait for the
    // connection and the daemon's first full answer. False, with hosts
    // untouched, when no daemon was connected by then.
    bool Hosts(std::chrono::milliseconds wait, std::vector<HostInfo>& hosts);

private:
    // One service as one interface and protocol showed it.
    using Key = std::tuple<int, int, std::string, std::string>;

    // The daemon's callbacks, on the browser's thread.
    struct Callbacks;

    void Connect();
    void Fail();

    std::string m_type;
    AvahiThreadedPoll* m_poll = nullptr;
    AvahiClient* m_client = nullptr;
    AvahiServiceBrowser* m_browser = nullptr;
    std::thread m_connector;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Services announced and not withdrawn; those resolved have a host.
    std::set<Key> m_live;
    std::map<Key, HostInfo> m_hosts;
    int m_resolving = 0;
    bool m_connected = false;
    bool m_allForNow = false;
    bool m_failed = false;
};

}
