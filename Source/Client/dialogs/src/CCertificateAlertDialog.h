#pragma once

#include "dialogs/CTNAlertDialog.h"
#include "Plinth/Certificate.h"

// Asks whether to connect to a host whose certificate did not verify.
// Button 103 shows the certificate; check box 102 trusts it from now on.
class CCertificateAlertDialog : public CTNAlertDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 11075;

    explicit CCertificateAlertDialog(uint32_t templateID);

    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* dx) override;
    Vireo::unistring GetHelpContextID() const override;
    void OnViewClicked();

    void SetCertificate(const Vireo::Certificate& certificate) { m_certificate = certificate; }
    void SetHost(const Vireo::unistring& host) { m_host = host; }
    bool GetCheckState() const { return m_checked; }

private:
    uint32_t m_template;
    bool m_checked = false;
    Vireo::Certificate m_certificate;
    Vireo::unistring m_host;
};
