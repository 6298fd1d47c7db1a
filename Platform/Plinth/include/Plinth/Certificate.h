#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {

// A host's X.509 certificate: its DER bytes with the subject and the
// SHA-256 fingerprint (hex) shown to the user, and the certificate of its
// issuer where the host sent one.
class Certificate {
public:
    Certificate() = default;
    Certificate(std::vector<uint8_t> der, unistring subject, std::string fingerprint)
        : m_der(std::move(der)), m_subject(std::move(subject)), m_fingerprint(std::move(fingerprint))
    {
    }

    // Reads the subject and fingerprint from DER bytes; empty when they are
    // not an X.509 certificate.
    static Certificate FromDER(std::vector<uint8_t> der);

    const std::vector<uint8_t>& GetDER() const { return m_der; }
    const unistring& GetSubject() const { return m_subject; }
    const std::string& GetFingerprint() const { return m_fingerprint; }
    bool IsEmpty() const { return m_der.empty() && m_fingerprint.empty(); }

    // The issuer's certificate, or null.
    const Certificate* GetIssuer() const { return m_issuer.get(); }
    void SetIssuer(Certificate issuer) { m_issuer = std::make_shared<const Certificate>(std::move(issuer)); }

    // Whether the DER bytes decode and encode again as an X.509 certificate.
    bool IsEncodable() const;
    // Whether the certificate names itself as its issuer.
    bool IsSelfIssued() const;

private:
    std::vector<uint8_t> m_der;
    unistring m_subject;
    std::string m_fingerprint;
    std::shared_ptr<const Certificate> m_issuer;
};

}
