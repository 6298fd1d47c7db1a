#include "app/TNHelpMac.h"

#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace {

constexpr const char* kDefaultHelpHost = "help.tablinum-nova.org";

// Letters, digits, hyphens and dots, or a bracket-free IPv6 literal.
bool IsHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != ':')
            return false;
    return true;
}

}

std::string TNHelpMac::HelpHost()
{
    XRegistry* registry = XGetAppRegistry();
    if (!registry)
        return kDefaultHelpHost;
    const Vireo::unistring fallback = Vireo::unistring::FromUTF8(kDefaultHelpHost);
    Vireo::unistring host;
    registry->Read(Vireo::unistring(u"Help"), Vireo::unistring(u"Host"), host, &fallback);
    return host.ToUTF8();
}

bool TNHelpMac::IsReachable(const std::string& host)
{
    if (!IsHostName(host))
        return false;
    addrinfo hints {};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), "80", &hints, &found) != 0 || !found)
        return false;
    bool reachable = false;
    for (addrinfo* a = found; a && !reachable; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // Connecting a datagram socket only chooses a route.
        reachable = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(found);
    return reachable;
}

bool TNHelpMac::HasInternet() { return IsReachable(HelpHost()); }
