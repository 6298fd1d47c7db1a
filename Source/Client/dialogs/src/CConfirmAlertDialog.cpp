/*
 * Runs a confirmation alert whose message goes into control 100 and whose optional detail text
 * labels the check box, control 101. The check state reaches m_checked by two routes: the data
 * exchange when it saves, and the handler for button 3, which closes with result 3.
 */
#include "dialogs/CConfirmAlertDialog.h"

#include "framework/CMacDataExchange.h"
#include "framework/XResString.h"

MAC_BEGIN_MESSAGE_MAP(CConfirmAlertDialog, CTNAlertDialog)
MAC_ON_COMMAND(3, OnNoClicked)
MAC_END_MESSAGE_MAP()

CConfirmAlertDialog::CConfirmAlertDialog(uint32_t templateID, const Vireo::unistring* message,
    const Vireo::unistring* detail)
    : CTNAlertDialog(templateID, 2, 1, 1), m_template(templateID), m_message(message), m_detail(detail)
{
}

bool CConfirmAlertDialog::OnInitDialog()
{
    bool result = CTNAlertDialog::OnInitDialog();
    if (m_template == 2512)
        DLOG_SetWindowTitle(XGetResString(329, 1001, kXCleanupAsStored));
    // Both texts are held as pointers, so the caller's strings must live until this runs; a null
    // one leaves the control's own text.
    if (m_message)
        SetCtlText(100, *m_message);
    if (m_detail)
        SetCtlText(101, *m_detail);
    return result;
}

void CConfirmAlertDialog::DoDataExchange(CMacDataExchange* dx)
{
    CTNAlertDialog::DoDataExchange(dx);
    if (dx->m_bSaveAndValidate)
        m_checked = GetCtlCheck(101) != 0;
}

void CConfirmAlertDialog::OnNoClicked()
{
    // Read before EndDialog, while the control can still be asked.
    m_checked = GetCtlCheck(101) != 0;
    EndDialog(3);
}
