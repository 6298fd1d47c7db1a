#include "Stratum/RCNetworkStack.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace Vireo {

namespace {

constexpr std::uintmax_t kMaxAnnouncementSize = 4096;
constexpr size_t kMaxAnnouncements = 256;

bool ReadAnnouncement(const std::filesystem::path& file, HostInfo& host)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxAnnouncementSize)
        return false;
    std::ifstream in(file);
    std::string address, name;
    if (!std::getline(in, address))
        return false;
    std::getline(in, name);
    for (std::string* line : { &address, &name })
        if (!line->empty() && line->back() == '\r')
            line->pop_back();
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7F)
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

DBError RCNetworkStack::Initialize(bool) { return {}; }

std::filesystem::path RCNetworkStack::AnnouncementFolder()
{
    if (const char* dir = std::getenv("TN_HOST_ANNOUNCE_DIR"); dir && *dir)
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / "tablinum-nova" / "hosts";
    return {};
}

void RCNetworkStack::GetLocalHostList(std::vector<HostInfo>& hosts) const
{
    hosts.clear();
    const std::filesystem::path folder = AnnouncementFolder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator() && hosts.size() < kMaxAnnouncements; it.increment(ec)) {
        HostInfo host;
        if (ReadAnnouncement(it->path(), host))
            hosts.push_back(std::move(host));
    }
    std::sort(hosts.begin(), hosts.end(), [](const HostInfo& a, const HostInfo& b) {
        if (a.hostName != b.hostName)
            return a.hostName.str() < b.hostName.str();
        return a.address.GetAddressAndPortText().str() < b.address.GetAddressAndPortText().str();
    });
}

DBHostAddress RCNetworkStack::ToHostAddress(const HostInfo& host) const
{
    DBHostAddress out = m_defaults;
    out.host = host.address.GetHost();
    out.port = host.address.GetPort();
    out.acceptedFingerprint = host.acceptCertificate ? host.acceptedFingerprint : std::string();
    return out;
}

}
