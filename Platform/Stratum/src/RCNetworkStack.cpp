/*
 * Lists the hosts that can be connected to and turns one into a connection address.
 * GetLocalHostList asks the DNS-SD browser first and reads the announcement folder only when Hosts
 * returns false; both lists end up sorted. Browser starts the search on demand, so StopBrowsing
 * holds only until the next call that needs it. m_browserMutex guards the browser, m_mutex the
 * connection defaults.
 */
#include "Stratum/RCNetworkStack.h"

#include "DNSSDBrowser.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace Vireo {

namespace {

constexpr std::uintmax_t kMaxAnnouncementSize = 4096;
constexpr size_t kMaxAnnouncements = 256;

// Refuses control characters only: bytes from 0x80 up, as in UTF-8 names, pass because ch is
// unsigned. Empty text passes too.
bool IsPlainText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; });
}

void SortHosts(std::vector<HostInfo>& hosts)
{
    std::sort(hosts.begin(), hosts.end(), [](const HostInfo& a, const HostInfo& b) {
        if (a.hostName != b.hostName)
            return a.hostName.str() < b.hostName.str();
        return a.address.GetAddressAndPortText().str() < b.address.GetAddressAndPortText().str();
    });
}

bool ReadAnnouncement(const std::filesystem::path& file, HostInfo& host)
{
    std::error_code ec;
    // A size that cannot be read comes back as the largest uintmax_t, so it fails this limit too.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxAnnouncementSize)
        return false;
    std::ifstream in(file);
    std::string address, name;
    if (!std::getline(in, address))
        return false;
    // The name line may be missing: the name then stays empty and the host is still listed.
    std::getline(in, name);
    for (std::string* line : { &address, &name })
        if (!line->empty() && line->back() == '\r')
            line->pop_back();
    if (!IsPlainText(name))
        return false;
    if (!host.address.SetAddress(unistring::FromUTF8(address)))
        return false;
    host.hostName = unistring::FromUTF8(name);
    host.listFromHost = true;
    return true;
}

}

RCNetworkStack& RCNetworkStack::Instance()
{
    static RCNetworkStack stack;
    return stack;
}

RCNetworkStack::RCNetworkStack() = default;
RCNetworkStack::~RCNetworkStack() = default;

DBError RCNetworkStack::Initialize(bool)
{
    Browser();
    return {};
}

DNSSDBrowser* RCNetworkStack::Browser() const
{
    std::lock_guard lock(m_browserMutex);
    if (!m_browser || !m_browser->IsRunning()) {
        // The stopped browser is destroyed before its successor is built; assigning alone would
        // have both alive for a moment.
        m_browser.reset();
        m_browser = std::make_unique<DNSSDBrowser>(kServiceType);
        m_browser->Start();
    }
    return m_browser.get();
}

void RCNetworkStack::StopBrowsing()
{
    std::lock_guard lock(m_browserMutex);
    m_browser.reset();
}

bool RCNetworkStack::HostFromService(std::string_view name, std::string_view address, uint16_t port, HostInfo& host)
{
    if (name.empty() || !IsPlainText(name) || port == 0)
        return false;
    std::string text(address);
    if (text.find(':') != std::string::npos) {
        // A link-local address needs its interface, which a typed address
        // cannot carry.
        if (text.size() >= 4 && (text.compare(0, 4, "fe80") == 0 || text.compare(0, 4, "FE80") == 0))
            return false;
        text = "[" + text + "]";
    }
    // Built apart, so that host stays untouched on failure. The address text carries no port,
    // hence SetPort afterwards: "fd00::5" with 5432 becomes "[fd00::5]:5432".
    HostInfo out;
    if (!out.address.SetAddress(unistring::FromUTF8(text)))
        return false;
    out.address.SetPort(port);
    out.hostName = unistring::FromUTF8(name);
    out.listFromHost = true;
    host = std::move(out);
    return true;
}

std::filesystem::path RCNetworkStack::AnnouncementFolder()
{
    // A variable set to empty text counts as unset. With neither set, the empty path tells
    // GetLocalHostList that there is no folder.
    if (const char* dir = std::getenv("TN_HOST_ANNOUNCE_DIR"); dir && *dir)
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / "tablinum-nova" / "hosts";
    return {};
}

void RCNetworkStack::GetLocalHostList(std::vector<HostInfo>& hosts) const
{
    hosts.clear();
    if (Browser()->Hosts(kFirstAnswersWait, hosts)) {
        SortHosts(hosts);
        return;
    }
    const std::filesystem::path folder = AnnouncementFolder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return;
    // The limit counts accepted hosts, not files looked at, and applies in directory order, before
    // sorting. A failing increment sets ec and ends the loop, where ++ would throw; hosts read so
    // far are kept.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator() && hosts.size() < kMaxAnnouncements; it.increment(ec)) {
        HostInfo host;
        if (ReadAnnouncement(it->path(), host))
            hosts.push_back(std::move(host));
    }
    SortHosts(hosts);
}

void RCNetworkStack::SetConnectionDefaults(const DBHostAddress& defaults)
{
    MutexLocker lock(m_mutex);
    m_defaults = defaults;
}

DBHostAddress RCNetworkStack::GetConnectionDefaults() const
{
    MutexLocker lock(m_mutex);
    return m_defaults;
}

DBHostAddress RCNetworkStack::ToHostAddress(const HostInfo& host) const
{
    DBHostAddress out = GetConnectionDefaults();
    out.host = host.address.GetHost();
    out.port = host.address.GetPort();
    // Without an accepted certificate the fingerprint is cleared, so that one from the defaults is
    // not carried over to this host.
    out.acceptedFingerprint = host.acceptCertificate ? host.acceptedFingerprint : std::string();
    return out;
}

}
