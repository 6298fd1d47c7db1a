/*
 * Lists a certificate and its issuers in a standard alert. CertificatePanelList walks the issuer
 * chain and picks the entries that can be encoded; LaunchCertificateDialog joins the subject and
 * fingerprint of each into the details text.
 */
#include "files/LaunchCertificateDialog.h"

#include "Plinth/ParamText.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"

namespace {

// Texts of the certificate panel, list 181.
constexpr int16_t kPanelList = 181;

Vireo::unistring Text(int16_t index, const Vireo::unistring& param)
{
    Vireo::unistring s = XGetResString(kPanelList, index);
    Vireo::Unicode::ParamText(s, param, {}, {}, {});
    return s;
}

// Longest issuer chain walked.
constexpr int kMaxIssuers = 8;

}

std::vector<const Vireo::Certificate*> CertificatePanelList(const Vireo::Certificate& certificate)
{
    std::vector<const Vireo::Certificate*> issuers;
    const Vireo::Certificate* at = &certificate;
    // Ends at a self-issued certificate, at a missing issuer or after eight steps, so a circular
    // chain ends too.
    while (int(issuers.size()) < kMaxIssuers && !at->IsSelfIssued()) {
        const Vireo::Certificate* next = at->GetIssuer();
        if (!next || next == at)
            break;
        // Inserting at the front puts the topmost issuer first: for a leaf issued by A, itself
        // issued by a root, the panel lists leaf, root, A.
        issuers.insert(issuers.begin(), next);
        at = next;
    }
    std::vector<const Vireo::Certificate*> out;
    if (certificate.IsEncodable())
        out.push_back(&certificate);
    for (const Vireo::Certificate* c : issuers)
        if (c->IsEncodable())
            out.push_back(c);
    return out;
}

void LaunchCertificateDialog(const Vireo::Certificate& certificate, const Vireo::unistring& host)
{
    Vireo::unistring title = Text(1, host);
    // A certificate with an empty subject is headed by the host name.
    Vireo::unistring subject = certificate.GetSubject().empty() ? host : certificate.GetSubject();
    // The panel is shown even with nothing to list.
    Vireo::unistring details;
    for (const Vireo::Certificate* c : CertificatePanelList(certificate)) {
        if (!details.empty())
            details += u"\n\n";
        details += c->GetSubject();
        details += u'\n';
        details += Text(2, Vireo::unistring::FromUTF8(c->GetFingerprint()));
    }
    Vireo::unistring ok = XGetResString(kPanelList, 3);
    const Vireo::unistring* buttons[] = { &ok };
    CocoaStandardAlert(1, title, subject, &details, buttons, nullptr, 1);
}
