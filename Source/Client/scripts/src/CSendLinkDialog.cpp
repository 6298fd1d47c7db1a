/*
 * Shows the given message and puts the focus on its control. The text is set after the base setup,
 * and the button ends the dialog with 1.
 */
#include "scripts/CSendLinkDialog.h"

MAC_BEGIN_MESSAGE_MAP(CSendLinkDialog, CTNDialog)
MAC_ON_COMMAND(CSendLinkDialog::kCopyButton, OnCopyButtonClick)
MAC_END_MESSAGE_MAP()

CSendLinkDialog::CSendLinkDialog(const Vireo::unistring& message) : CTNDialog(kTemplate), m_message(message) {}

bool CSendLinkDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetCtlText(kMessageText, m_message);
    SetCtlFocus(kMessageText);
    return result;
}

void CSendLinkDialog::OnCopyButtonClick() { EndDialog(1); }
