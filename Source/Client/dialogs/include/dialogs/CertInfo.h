#pragma once

#include "framework/CertificateAlert.h"

#include "Plinth/Certificate.h"
#include "Plinth/unistring.h"

#include <string>
#include <vector>

// What a file open learns of the host's certificate, and the decision
// whether to go on. Verification errors are kept; a certificate with
// errors goes on only when the user accepts it through the certificate
// alert (or chose to always trust it before for the same host and port);
// the product's shared default certificate never does.
class CertInfo {
public:
    // The error code of a certificate that did not verify.
    static constexpr int16_t kCertificateError = 4801;

    explicit CertInfo(CertificateAlert& ui) : m_ui(ui) {}

    void SetCertVerifyError(int code, const std::string& text) { m_errors.push_back({ code, text }); }
    // The host and the certificate it showed.
    void SetPeerCert(const Vireo::unistring& host, const Vireo::Certificate& certificate);
    bool BlockTNDefaultCertificate() const { return true; }
    bool HasErrors() const { return !m_errors.empty(); }

    // True when the connection may go on.
    bool Verify();

    // The fingerprint of the certificate every copy of the product ships with.
    static std::string sDefaultCertificateFingerprint;
    // Forgets the certificates the user chose to always trust.
    static void ForgetAcceptedCertificates();
    // Whether the user chose to always trust the certificate of that
    // fingerprint for the host (address and port), and keeping that choice
    // with what was wrong with the certificate, in the permitted list.
    static bool IsAlwaysTrusted(const Vireo::unistring& host, const std::string& fingerprint);
    static void AlwaysTrust(const Vireo::unistring& host, const std::string& fingerprint, const std::string& problem);

private:
    struct VerifyError {
        int code;
        std::string text;
    };
    CertificateAlert& m_ui;
    std::vector<VerifyError> m_errors;
    Vireo::unistring m_host;
    Vireo::Certificate m_certificate;
    std::string m_fingerprint;
};
