/*
 * Decides whether a peer's certificate is acceptable from the errors gathered for it, the
 * permitted list and, last, the user's answer. SetPeerCert has to come before Verify, which works
 * on the host and fingerprint kept there. Lasting acceptances are stored by host and fingerprint
 * together.
 */
#include "dialogs/CertInfo.h"

#include "Stratum/DBError.h"
#include "Stratum/DBPermittedListManager.h"

#include <algorithm>
#include <cctype>

std::string CertInfo::sDefaultCertificateFingerprint;

namespace {

// Keeps only the hex digits, in lower case, so "AB:0F" and "ab0f" compare equal.
std::string Normalized(const std::string& fingerprint)
{
    std::string out;
    for (char c : fingerprint)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}

void CertInfo::SetPeerCert(const Vireo::unistring& host, const Vireo::Certificate& certificate)
{
    m_host = host;
    m_certificate = certificate;
    m_fingerprint = Normalized(certificate.GetFingerprint());
}

bool CertInfo::Verify()
{
    // Tested ahead of the errors and the permitted list, so a blocked default certificate fails
    // even without errors or after an earlier acceptance.
    if (!m_fingerprint.empty() && BlockTNDefaultCertificate()
        && m_fingerprint == Normalized(sDefaultCertificateFingerprint))
        return false;
    if (m_errors.empty())
        return true;
    // Without a certificate to name there is nothing the user could accept.
    if (m_fingerprint.empty())
        return false;
    if (IsAlwaysTrusted(m_host, m_fingerprint))
        return true;
    Vireo::DBCertificateError info;
    // The first error gives the code, while the texts are joined: "a" and "b" become "a; b".
    info.verifyCode = m_errors.front().code;
    std::string reasons;
    for (const auto& e : m_errors)
        reasons += (reasons.empty() ? "" : "; ") + e.text;
    info.text = Vireo::unistring::FromUTF8(reasons);
    info.certificate = m_certificate;
    bool alwaysTrust = false;
    if (!m_ui.AskAcceptCertificate(Vireo::DBCertificateError::Make(kCertificateError, info), m_host, m_certificate,
            alwaysTrust))
        return false;
    // Without alwaysTrust the acceptance is not stored, and the next Verify with errors asks
    // again.
    if (alwaysTrust)
        AlwaysTrust(m_host, m_fingerprint, reasons);
    return true;
}

bool CertInfo::IsAlwaysTrusted(const Vireo::unistring& host, const std::string& fingerprint)
{
    return Vireo::DBPermittedListManager::TheManager().IsPermitted(host.ToUTF8(), fingerprint);
}

void CertInfo::AlwaysTrust(const Vireo::unistring& host, const std::string& fingerprint, const std::string& problem)
{
    Vireo::DBPermittedListManager::TheManager().SetValue(host.ToUTF8(), fingerprint, problem);
}

void CertInfo::ForgetAcceptedCertificates() { Vireo::DBPermittedListManager::TheManager().Clear(); }
