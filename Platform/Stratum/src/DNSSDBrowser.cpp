/*
 * Finds services of one type through Avahi and keeps the resolved hosts for callers on other
 * threads. Start runs Connect on a thread of its own, which sets up the client and browser and
 * starts Avahi's poll thread. Browse then records each announcement and starts a resolver, and
 * Resolve stores the host it yields. These steps meet Hosts through the state under m_mutex and
 * signal m_changed when a waiting caller may have its answer.
 */
#include "DNSSDBrowser.h"

#include "Stratum/RCNetworkStack.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

#include <algorithm>

namespace Vireo {

namespace {

// Bounds m_live, and with it the resolvers started: once 256 services are live, a further
// announcement is dropped.
constexpr size_t kMaxServices = 256;

}

struct DNSSDBrowser::Callbacks {
    // Avahi can call this from inside avahi_client_new, on the connecting thread. Fail takes
    // m_mutex, so Connect must not hold it during that call.
    static void Client(AvahiClient*, AvahiClientState state, void* self)
    {
        if (state == AVAHI_CLIENT_FAILURE)
            static_cast<DNSSDBrowser*>(self)->Fail();
    }

    static void Browse(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
        AvahiBrowserEvent event, const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
        void* data)
    {
        auto* self = static_cast<DNSSDBrowser*>(data);
        switch (event) {
        case AVAHI_BROWSER_NEW: {
            const Key key { interface, protocol, name, domain };
            {
                std::lock_guard lock(self->m_mutex);
                if (self->m_live.size() >= kMaxServices || self->m_live.count(key))
                    return;
                // Counted before the resolver exists, so that Hosts on another thread cannot see
                // zero while this answer is still to come.
                self->m_live.insert(key);
                ++self->m_resolving;
            }
            if (!avahi_service_resolver_new(avahi_service_browser_get_client(browser), interface, protocol, name,
                    type, domain, protocol, AvahiLookupFlags(0), Resolve, self)) {
                // With no resolver there will be no Resolve call, so the count is taken back here;
                // otherwise Hosts would wait out its full time.
                std::lock_guard lock(self->m_mutex);
                --self->m_resolving;
                self->m_changed.notify_all();
            }
            break;
        }
        case AVAHI_BROWSER_REMOVE: {
            const Key key { interface, protocol, name, domain };
            // m_resolving stays as it is: a resolver still at work for this service gives its
            // count back in Resolve.
            std::lock_guard lock(self->m_mutex);
            self->m_live.erase(key);
            self->m_hosts.erase(key);
            break;
        }
        case AVAHI_BROWSER_ALL_FOR_NOW: {
            std::lock_guard lock(self->m_mutex);
            self->m_allForNow = true;
            self->m_changed.notify_all();
            break;
        }
        case AVAHI_BROWSER_FAILURE:
            self->Fail();
            break;
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
        }
    }

    static void Resolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
        AvahiResolverEvent event, const char* name, const char*, const char* domain, const char*,
        const AvahiAddress* address, uint16_t port, AvahiStringList*, AvahiLookupResultFlags, void* data)
    {
        auto* self = static_cast<DNSSDBrowser*>(data);
        HostInfo host;
        bool found = false;
        if (event == AVAHI_RESOLVER_FOUND && address) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            avahi_address_snprint(text, sizeof text, address);
            found = RCNetworkStack::HostFromService(name ? name : "", text, port, host);
        }
        avahi_service_resolver_free(resolver);
        const Key key { interface, protocol, name ? name : "", domain ? domain : "" };
        std::lock_guard lock(self->m_mutex);
        // Reached for found and failed answers alike, since each started resolver was counted once
        // in Browse.
        --self->m_resolving;
        // A service withdrawn while it was resolved stays away.
        if (found && self->m_live.count(key))
            self->m_hosts[key] = std::move(host);
        self->m_changed.notify_all();
    }
};

DNSSDBrowser::DNSSDBrowser(std::string type) : m_type(std::move(type)) {}

DNSSDBrowser::~DNSSDBrowser()
{
    // A daemon that takes the connection and never answers holds this
    // until the bus's own time-out.
    if (m_connector.joinable())
        m_connector.join();
    // The order matters: joining the connector settles the pointers, stopping the poll ends the
    // callbacks, and only then can the client and, last, the poll it runs on be freed.
    if (m_poll)
        avahi_threaded_poll_stop(m_poll);
    // Frees the browser and any resolver still running.
    if (m_client)
        avahi_client_free(m_client);
    if (m_poll)
        avahi_threaded_poll_free(m_poll);
}

void DNSSDBrowser::Start()
{
    // Call this once: assigning to a std::thread that is still joinable ends the process.
    m_connector = std::thread([this] { Connect(); });
}

void DNSSDBrowser::Connect()
{
    bool ok = false;
    if ((m_poll = avahi_threaded_poll_new())) {
        int error = 0;
        // Fails at once when no daemon is on the system bus.
        m_client = avahi_client_new(avahi_threaded_poll_get(m_poll), AvahiClientFlags(0), Callbacks::Client, this, &error);
        if (m_client)
            m_browser = avahi_service_browser_new(m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, m_type.c_str(),
                nullptr, AvahiLookupFlags(0), Callbacks::Browse, this);
        // The poll thread starts last, when client and browser are in place, so the setup above
        // needs no poll lock.
        ok = m_browser && avahi_threaded_poll_start(m_poll) == 0;
    }
    std::lock_guard lock(m_mutex);
    m_connected = ok;
    // Keeps a failure that the client callback reported during the setup, even if the rest of it
    // succeeded.
    m_failed = m_failed || !ok;
    m_changed.notify_all();
}

// Also true before Start and while the connection is still being made, because only a failure
// changes it.
bool DNSSDBrowser::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return !m_failed;
}

void DNSSDBrowser::Fail()
{
    std::lock_guard lock(m_mutex);
    m_failed = true;
    m_changed.notify_all();
}

bool DNSSDBrowser::Hosts(std::chrono::milliseconds wait, std::vector<HostInfo>& hosts)
{
    std::unique_lock lock(m_mutex);
    // A failure ends the wait at once. Running out of time is no error in itself: if the daemon is
    // connected, the hosts known so far are returned, though some may still be resolving.
    m_changed.wait_for(lock, wait, [this] { return m_failed || (m_connected && m_allForNow && m_resolving == 0); });
    if (!m_connected || m_failed)
        return false;
    hosts.clear();
    // One service seen on several interfaces or over both protocols (each
    // resolved to an address of its own protocol) is listed once, by its
    // IPv4 address where it has one.
    const auto isV6 = [](const HostInfo& h) {
        return h.address.GetAddressText().ToUTF8().find(':') != std::string::npos;
    };
    // For example, an IPv6 entry followed by an IPv4 entry with the same host name and port leaves
    // one host, the IPv4 one, in the place of the first.
    for (const auto& entry : m_hosts) {
        const HostInfo& host = entry.second;
        const auto same = std::find_if(hosts.begin(), hosts.end(), [&](const HostInfo& h) {
            return h.hostName == host.hostName && h.address.GetPort() == host.address.GetPort();
        });
        if (same == hosts.end())
            hosts.push_back(host);
        else if (isV6(*same) && !isV6(host))
            *same = host;
    }
    return true;
}

}
