#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vireo {

// A host of shared files: a database server reached over TLS. The
// certificate is checked against the authority file given, or the
// system's, and must name the host.
struct DBHostAddress {
    std::string host;
    uint16_t port = 5432;
    // libpq's sslmode: "verify-full" unless a certificate was accepted.
    std::string sslMode = "verify-full";
    std::filesystem::path rootCertificate;
};

}
