/*
 * Adds a choice of explanation, a check box result and a certificate view to the base alert. The
 * certificate and host are set from outside and are only read when the view button's command
 * arrives through the message map.
 */
#include "CCertificateAlertDialog.h"

#include "files/LaunchCertificateDialog.h"
#include "framework/ProductEdition.h"
#include "framework/CMacDataExchange.h"

MAC_BEGIN_MESSAGE_MAP(CCertificateAlertDialog, CTNAlertDialog)
MAC_ON_COMMAND(103, OnViewClicked)
MAC_END_MESSAGE_MAP()

CCertificateAlertDialog::CCertificateAlertDialog(uint32_t templateID)
    : CTNAlertDialog(templateID, 2, 1, 2), m_template(templateID)
{
}

bool CCertificateAlertDialog::OnInitDialog()
{
    bool result = CTNAlertDialog::OnInitDialog();
    // The developer edition explains the problem in its own words.
    bool developer = ProductEdition::IsBrandedDeveloper();
    // The two calls use opposite conditions, so exactly one of controls 201 and 202 is shown.
    ShowCtl(202, developer, developer);
    ShowCtl(201, !developer, !developer);
    return result;
}

void CCertificateAlertDialog::DoDataExchange(CMacDataExchange* dx)
{
    CTNAlertDialog::DoDataExchange(dx);
    // The box is read only when data moves from the controls to the members; until then m_checked
    // stays false.
    if (dx->m_bSaveAndValidate)
        m_checked = GetCtlCheck(102) != 0;
}

Vireo::unistring CCertificateAlertDialog::GetHelpContextID() const
{
    return Vireo::unistring::FromUTF8("HID_CERTIFICATE_ALERT_DLOG");
}

void CCertificateAlertDialog::OnViewClicked()
{
    LaunchCertificateDialog(m_certificate, m_host);
}
