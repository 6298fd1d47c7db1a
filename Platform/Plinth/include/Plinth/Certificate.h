#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {

// A host's X.509 certificate: its DER bytes with the subject and the
// SHA-256 fingerprint (hex) shown to the user.
class Certificate {
public:
    Certificate() = default;
    Certificate(std::vector<uint8_t> der, unistring subject, std::string fingerprint)
        : m_der(std::move(der)), m_subject(std::move(subject)), m_fingerprint(std::move(fingerprint))
    {
    }

    const std::vector<uint8_t>& GetDER() const { return m_der; }
    const unistring& GetSubject() const { return m_subject; }
    const std::string& GetFingerprint() const { return m_fingerprint; }
    bool IsEmpty() const { return m_der.empty() && m_fingerprint.empty(); }

private:
    std::vector<uint8_t> m_der;
    unistring m_subject;
    std::string m_fingerprint;
};

}
