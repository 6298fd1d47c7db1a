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

}

void LaunchCertificateDialog(const Vireo::Certificate& certificate, const Vireo::unistring& host)
{
    Vireo::unistring title = Text(1, host);
    Vireo::unistring subject = certificate.GetSubject().empty() ? host : certificate.GetSubject();
    Vireo::unistring fingerprint = Text(2, Vireo::unistring::FromUTF8(certificate.GetFingerprint()));
    Vireo::unistring ok = XGetResString(kPanelList, 3);
    const Vireo::unistring* buttons[] = { &ok };
    CocoaStandardAlert(1, title, subject, &fingerprint, buttons, nullptr, 1);
}
