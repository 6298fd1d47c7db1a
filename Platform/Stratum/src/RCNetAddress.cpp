/*
 * Turns a typed host address into host and port, and back into text. SetAddress has a bracketed
 * IPv6 address checked by inet_pton, any other host by IsDnsName, and the port by ParsePort. Host
 * and port are stored together at the end, so refused text leaves the old address whole.
 */
#include "Stratum/RCNetAddress.h"

#include <arpa/inet.h>

#include <cctype>

namespace Vireo {

namespace {

bool IsDnsName(const std::string& name)
{
    if (name.empty() || name.size() > 253)
        return false;
    size_t start = 0;
    // Equality gives one more turn after a final dot: for "a." start becomes 2, the size, and the
    // empty label there refuses the name.
    while (start <= name.size()) {
        size_t dot = name.find('.', start);
        if (dot == std::string::npos)
            dot = name.size();
        const size_t length = dot - start;
        if (length == 0 || length > 63 || name[start] == '-' || name[dot - 1] == '-')
            return false;
        for (size_t i = start; i < dot; ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '-')
                return false;
        start = dot + 1;
    }
    // All digits and dots must be a real IPv4 address.
    bool numeric = true;
    for (char ch : name)
        numeric = numeric && (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.');
    in_addr v4 {};
    return !numeric || inet_pton(AF_INET, name.c_str(), &v4) == 1;
}

bool ParsePort(const std::string& text, uint16_t& port)
{
    // Five digits reach 99999 at most, so value cannot overflow before the range check.
    if (text.empty() || text.size() > 5)
        return false;
    unsigned long value = 0;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return false;
        value = value * 10 + unsigned(ch - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

}

bool RCNetAddress::SetAddress(const unistring& text)
{
    const std::string s = text.ToUTF8();
    std::string host, portText;
    bool hasPort = false;
    if (!s.empty() && s.front() == '[') {
        const size_t close = s.find(']');
        if (close == std::string::npos)
            return false;
        host = s.substr(1, close - 1);
        in6_addr v6 {};
        if (inet_pton(AF_INET6, host.c_str(), &v6) != 1)
            return false;
        if (close + 1 < s.size()) {
            if (s[close + 1] != ':')
                return false;
            hasPort = true;
            portText = s.substr(close + 2);
        }
    } else {
        // An IPv6 address without brackets is refused: "fe80::1" splits into host "fe80" and port
        // text ":1", which ParsePort turns down.
        const size_t colon = s.find(':');
        host = s.substr(0, colon);
        if (colon != std::string::npos) {
            hasPort = true;
            portText = s.substr(colon + 1);
        }
        if (!IsDnsName(host))
            return false;
    }
    // Text without a port keeps the port held so far; a colon with nothing after it is refused.
    uint16_t port = m_port;
    if (hasPort && !ParsePort(portText, port))
        return false;
    m_host = host;
    m_port = port;
    return true;
}

unistring RCNetAddress::GetAddressAndPortText() const
{
    if (m_host.empty())
        return {};
    // IsDnsName lets no colon through, so a colon marks an IPv6 host; its brackets let SetAddress
    // read the text back.
    const bool v6 = m_host.find(':') != std::string::npos;
    return unistring::FromUTF8((v6 ? "[" + m_host + "]" : m_host) + ":" + std::to_string(m_port));
}

}
