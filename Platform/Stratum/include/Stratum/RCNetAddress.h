#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <string>

namespace Vireo {

// A host's network address as the user types it: a DNS name, a dotted
// IPv4 address or a bracketed IPv6 address, optionally followed by ":"
// and a port.
class RCNetAddress {
public:
    static constexpr uint16_t kDefaultPort = 5432;

    // False, with the address left as it was, for a malformed text.
    bool SetAddress(const unistring& text);
    void SetPort(uint16_t port) { m_port = port; }
    void Clear() { *this = RCNetAddress(); }

    bool IsEmpty() const { return m_host.empty(); }
    const std::string& GetHost() const { return m_host; }
    uint16_t GetPort() const { return m_port; }
    unistring GetAddressText() const { return unistring::FromUTF8(m_host); }
    // "host:port", "[v6]:port"; empty without a host.
    unistring GetAddressAndPortText() const;

    friend bool operator==(const RCNetAddress&, const RCNetAddress&) = default;

private:
    std::string m_host;
    uint16_t m_port = kDefaultPort;
};

}
