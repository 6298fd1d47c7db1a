/*
 * Reads a DER certificate with OpenSSL and keeps its bytes, subject and SHA-256 fingerprint. No
 * X509 object is held: the later queries decode the stored bytes again, and answer false when
 * those do not parse.
 */
#include "Plinth/Certificate.h"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace Vireo {

namespace {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

X509Ptr Decode(const std::vector<uint8_t>& der)
{
    // d2i_X509 moves p past what it read, which is how the check below notices extra bytes.
    const unsigned char* p = der.data();
    X509Ptr x(der.empty() ? nullptr : d2i_X509(nullptr, &p, long(der.size())));
    // Trailing bytes are not one certificate.
    if (x && p != der.data() + der.size())
        x.reset();
    return x;
}

}

Certificate Certificate::FromDER(std::vector<uint8_t> der)
{
    X509Ptr x = Decode(der);
    if (!x)
        return {};
    char subject[512] = {};
    X509_NAME_oneline(X509_get_subject_name(x.get()), subject, sizeof subject);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    X509_digest(x.get(), EVP_sha256(), md, &len);
    static const char* hex = "0123456789abcdef";
    std::string fingerprint;
    // High half first: the byte 0xA3 becomes "a3".
    for (unsigned int i = 0; i < len; ++i) {
        fingerprint.push_back(hex[md[i] >> 4]);
        fingerprint.push_back(hex[md[i] & 15]);
    }
    return Certificate(std::move(der), unistring::FromUTF8(subject), std::move(fingerprint));
}

bool Certificate::IsEncodable() const
{
    X509Ptr x = Decode(m_der);
    if (!x)
        return false;
    // With a null out, i2d_X509 allocates the buffer itself, so it is freed here.
    unsigned char* out = nullptr;
    int n = i2d_X509(x.get(), &out);
    OPENSSL_free(out);
    return n > 0;
}

bool Certificate::IsSelfIssued() const
{
    X509Ptr x = Decode(m_der);
    return x && X509_NAME_cmp(X509_get_subject_name(x.get()), X509_get_issuer_name(x.get())) == 0;
}

}
