#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vireo {

// A host of shared files: a database server reached over TLS. The
// certificate is checked against the authority file given, or the
// system's, and must name the host; one that does not verify gives error
// 4801 with a DBCertificateError holding it, to be accepted or not.
struct DBHostAddress {
    std::string host;
    uint16_t port = 5432;
    // libpq's sslmode: "verify-full" unless the caller knows better.
    std::string sslMode = "verify-full";
    // The authorities to trust; empty: the system's.
    std::filesystem::path rootCertificate;
    // The SHA-256 fingerprint (hex) of a certificate the user accepted for
    // this host although it did not verify: only that one is taken then.
    std::string acceptedFingerprint;
    // The host's standby server as "address[:port]" text, or empty: the
    // connection names it.
    std::string standby;
};

}
