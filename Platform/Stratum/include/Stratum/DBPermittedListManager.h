#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace Vireo {

// A host whose certificate the user accepted despite its errors: pinned to
// that certificate (the SHA-256 of its DER bytes, lower-case hex) and that
// port only (0: the address named none).
struct DBPermittedHost {
    std::string host;
    uint16_t port = 0;
    std::string sha256;
    // What was wrong with the certificate when it was accepted.
    std::string problem;

    bool operator==(const DBPermittedHost&) const = default;
};

// The hosts the user permitted, kept in a file of their own readable only
// by the user and rewritten whole on every change. A damaged file reads as
// no hosts at all; what was wrong is kept and written to the error stream.
class DBPermittedListManager {
public:
    // Hosts by address text ("host:port", IPv6 in brackets; the bare host
    // when the address named no port).
    using Map = std::map<std::string, DBPermittedHost>;

    // The user's list, in $XDG_CONFIG_HOME (or ~/.config)/TablinumNova.
    static DBPermittedListManager& TheManager();
    // A list kept in the file given.
    explicit DBPermittedListManager(std::filesystem::path file) : m_file(std::move(file)) {}

    std::filesystem::path GetPath() const;
    Map GetDecryptedMap() const;
    // Whether the host (address text) is permitted with that certificate.
    bool IsPermitted(const std::string& address, const std::string& fingerprint) const;
    // Permits the host with that certificate, replacing what it had. False
    // when the address or fingerprint is not usable or the file cannot be
    // written.
    bool SetValue(const std::string& address, const std::string& fingerprint, const std::string& problem);
    bool DeleteKey(const std::string& address);
    bool Clear();
    // The text the permitted-connections list shows for the host.
    static unistring GetSSLErrorMessage(const DBPermittedHost& host);
    // Why the file last read as empty though it was there; empty when it read whole.
    std::string GetReadProblem() const;

    // The address text's host (lower-cased) and port (0 when it names
    // none); false when it is not an address.
    static bool SplitAddress(const std::string& address, DBPermittedHost& into);
    // Hex digits of a fingerprint, lower-cased; empty when it has other
    // characters than hex digits and ':' or has none.
    static std::string NormalizedFingerprint(const std::string& fingerprint);

private:
    DBPermittedListManager() = default;
    Map Read() const;
    bool Write(const Map& hosts);

    std::filesystem::path m_file;
    mutable std::mutex m_lock;
    mutable std::string m_readProblem;
};

}
