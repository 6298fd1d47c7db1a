/*
 * Keeps a text file of hosts the user has permitted, each with the fingerprint it was permitted
 * for. Queries read the file afresh and changes rewrite it whole, so nothing but the last read
 * problem is held between calls. The public methods that touch the file take m_lock, and Read and
 * Write rely on their caller holding it. Addresses pass through SplitAddress and then AddressText,
 * so that one host has one key however its letters were typed. A file that does not read cleanly
 * from start to end permits nobody.
 */
#include "Stratum/DBPermittedListManager.h"

#include "Stratum/StratumServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace Vireo {

namespace {

constexpr const char* kHeader = "# Tablinum Nova permitted hosts 1";
constexpr const char* kFileName = "permitted-hosts";
// Far more than any user permits; a bigger file is not one of ours.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

// Builds the map key. Port 0 stands for no port and gives the bare host; brackets keep an IPv6
// host apart from its port, so "::1" with port 443 becomes "[::1]:443".
std::string AddressText(const DBPermittedHost& h)
{
    if (h.port == 0)
        return h.host;
    const bool v6 = h.host.find(':') != std::string::npos;
    return (v6 ? "[" + h.host + "]" : h.host) + ":" + std::to_string(h.port);
}

// Tabs and line breaks separate the fields and lines of the file, so text holding them would
// change its structure. The unsigned char lets UTF-8 bytes of 0x80 and above pass.
bool HasControl(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// One line of the file: host, port, fingerprint and problem, tab-separated.
bool ParseLine(const std::string& line, DBPermittedHost& h)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // Stops after three tabs; the rest of the line becomes the problem field, where a further tab
    // is then refused by HasControl.
    for (size_t tab; fields.size() < 3 && (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    if (fields.size() != 4 || fields[0].empty() || HasControl(fields[0]) || HasControl(fields[3]))
        return false;
    unsigned port = 0;
    // The whole field must be digits: "443x" stops short of the end and an empty field gives an
    // error. Port 0 is accepted here, as Write stores it for a host without a port.
    const auto [end, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), port);
    if (ec != std::errc() || end != fields[1].data() + fields[1].size() || port > 65535)
        return false;
    h.host = fields[0];
    h.port = uint16_t(port);
    h.sha256 = DBPermittedListManager::NormalizedFingerprint(fields[2]);
    h.problem = fields[3];
    // The stored fingerprint must already be in normal form; colons or capitals mean the line was
    // not written by Write.
    return !h.sha256.empty() && h.sha256 == fields[2];
}

// Writes through a new file in the same folder, synced before it takes the
// old one's name, so a crash leaves one whole file or the other.
bool ReplaceFile(const std::filesystem::path& path, const std::string& content)
{
    std::error_code ec;
    // The error is not looked at, because a folder that is still missing makes the open below
    // fail.
    std::filesystem::create_directories(path.parent_path(), ec);
    static std::atomic<unsigned> serial { 0 };
    std::filesystem::path temp = path;
    temp += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    // O_EXCL refuses a name that already exists, so the content goes into a file made by this
    // call. The process id and the counter keep concurrent writers from choosing the same name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < content.size();) {
        // One write may take just part of the data, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // The calls stand before "&& ok" so that they run even after a failed write; otherwise the
    // descriptor would stay open.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a power loss. The new file is
    // already in place, so a failure here does not change the result.
    if (const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}

DBPermittedListManager& DBPermittedListManager::TheManager()
{
    static DBPermittedListManager manager;
    return manager;
}

std::filesystem::path DBPermittedListManager::GetPath() const
{
    // The user's list follows the settings folder of the moment.
    return m_file.empty() ? GetUserConfigFolder() / "TablinumNova" / kFileName : m_file;
}

// Fills the result only on success. "Example.org:443" gives "example.org" and 443, "[::1]:443"
// gives "::1" and 443, and "::1" gives "::1" and 0. An explicit port 0 is refused, since 0 means
// that no port was named.
bool DBPermittedListManager::SplitAddress(const std::string& address, DBPermittedHost& into)
{
    if (address.empty() || HasControl(address) || address.find_first_of("\t /") != std::string::npos)
        return false;
    std::string host = address;
    unsigned port = 0;
    const size_t colon = address.rfind(':');
    const bool bracketed = address.front() == '[';
    // "host", "host:port", "[v6]" or "[v6]:port"; a bare IPv6 address names no port.
    if (colon != std::string::npos && (!bracketed || address[colon - 1] == ']')
        && (bracketed || address.find(':') == colon)) {
        const std::string digits = address.substr(colon + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535)
            return false;
        host = address.substr(0, colon);
    }
    if (bracketed) {
        if (host.size() < 3 || host.back() != ']')
            return false;
        host = host.substr(1, host.size() - 2);
    }
    if (host.empty() || host.find_first_of("[]") != std::string::npos)
        return false;
    for (char& c : host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    into.host = host;
    into.port = uint16_t(port);
    return true;
}

// "AB:cd" becomes "abcd". An empty result means that the input was empty or held something other
// than hex digits and colons, and callers refuse it.
std::string DBPermittedListManager::NormalizedFingerprint(const std::string& fingerprint)
{
    std::string out;
    for (char c : fingerprint) {
        if (c == ':')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

DBPermittedListManager::Map DBPermittedListManager::Read() const
{
    const std::filesystem::path path = GetPath();
    std::string problem;
    Map hosts;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file is an empty list and no problem. A path that exists but cannot be examined
    // has another type and is reported.
    if (status.type() != std::filesystem::file_type::not_found) {
        std::FILE* file = !ec && status.type() == std::filesystem::file_type::regular
                && std::filesystem::file_size(path, ec) <= kMaxFileSize && !ec
            ? std::fopen(path.c_str(), "rb")
            : nullptr;
        std::string text;
        if (file) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                text.append(buffer, n);
            std::fclose(file);
        }
        std::istringstream in(text);
        std::string line;
        int number = 1;
        if (!file)
            problem = "not a readable file";
        else if (!std::getline(in, line) || line != kHeader)
            problem = "not a list of permitted hosts";
        for (DBPermittedHost h; problem.empty() && std::getline(in, line);) {
            ++number;
            if (!ParseLine(line, h)) {
                problem = "damaged line " + std::to_string(number);
                break;
            }
            hosts[AddressText(h)] = h;
        }
        // One damaged line empties the whole map, so a half-read list is not used.
        if (!problem.empty())
            hosts.clear();
    }
    // Printed when the problem differs from that of the previous read, so repeated queries on the
    // same damaged file do not repeat the message.
    if (!problem.empty() && problem != m_readProblem)
        std::fprintf(stderr, "%s: %s; no host is permitted until the list is changed\n", path.c_str(),
            problem.c_str());
    m_readProblem = problem;
    return hosts;
}

bool DBPermittedListManager::Write(const Map& hosts)
{
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [address, h] : hosts)
        text += h.host + "\t" + std::to_string(h.port) + "\t" + h.sha256 + "\t" + h.problem + "\n";
    if (!ReplaceFile(GetPath(), text))
        return false;
    m_readProblem.clear();
    return true;
}

DBPermittedListManager::Map DBPermittedListManager::GetDecryptedMap() const
{
    std::lock_guard lock(m_lock);
    return Read();
}

bool DBPermittedListManager::IsPermitted(const std::string& address, const std::string& fingerprint) const
{
    DBPermittedHost h;
    const std::string print = NormalizedFingerprint(fingerprint);
    if (!SplitAddress(address, h) || print.empty())
        return false;
    std::lock_guard lock(m_lock);
    const Map hosts = Read();
    // The port is part of the key: an entry for "example.org" does not match a query for
    // "example.org:443".
    const auto it = hosts.find(AddressText(h));
    return it != hosts.end() && it->second.sha256 == print;
}

bool DBPermittedListManager::SetValue(const std::string& address, const std::string& fingerprint,
    const std::string& problem)
{
    DBPermittedHost h;
    h.sha256 = NormalizedFingerprint(fingerprint);
    if (!SplitAddress(address, h) || h.sha256.empty())
        return false;
    // One line per host: the problem's own line breaks and tabs become spaces.
    for (unsigned char c : problem)
        h.problem.push_back(c < 0x20 || c == 0x7F ? ' ' : char(c));
    std::lock_guard lock(m_lock);
    // An unreadable list comes back empty, so the write below replaces it with a list of this host
    // alone.
    Map hosts = Read();
    hosts[AddressText(h)] = h;
    return Write(hosts);
}

bool DBPermittedListManager::DeleteKey(const std::string& address)
{
    DBPermittedHost h;
    if (!SplitAddress(address, h))
        return false;
    std::lock_guard lock(m_lock);
    Map hosts = Read();
    if (hosts.erase(AddressText(h)) == 0)
        return false;
    return Write(hosts);
}

bool DBPermittedListManager::Clear()
{
    // Nothing is read first, so this also works on a damaged list; it leaves a file with just the
    // header.
    std::lock_guard lock(m_lock);
    return Write({});
}

unistring DBPermittedListManager::GetSSLErrorMessage(const DBPermittedHost& host)
{
    return unistring::FromUTF8(host.problem);
}

// Tells how the latest read went. It reads nothing itself and is empty after a successful Write.
std::string DBPermittedListManager::GetReadProblem() const
{
    std::lock_guard lock(m_lock);
    return m_readProblem;
}

}
