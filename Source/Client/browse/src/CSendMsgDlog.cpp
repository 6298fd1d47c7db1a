/*
 * Asks for a message under a caller's title and keeps it in m_message, held to kMaxLength both
 * while typing and on OK.
 */
#include "CSendMsgDlog.h"

#include "framework/CMacEdit.h"

CSendMsgDlog::CSendMsgDlog(Vireo::unistring prompt) : XDialog(kTemplate, nullptr, nullptr), m_prompt(std::move(prompt))
{
    AddCtlDynamic(101, MAC_RUNTIME_CLASS(CMacEdit));
}

bool CSendMsgDlog::OnInitDialog()
{
    XDialog::OnInitDialog();
    SetWindowText(m_prompt);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, GetDlgItem(101)))
        edit->SetLimitText(kMaxLength);
    SetCtlText(101, {});
    SetCtlFocus(101);
    return true;
}

void CSendMsgDlog::OnOK()
{
    GetCtlText(101, m_message);
    // Cuts again here, since the typing limit is set only if the edit was found.
    if (long(m_message.size()) > kMaxLength)
        m_message = m_message.substr(0, size_t(kMaxLength));
    XDialog::OnOK();
}

bool CSendMsgDlog::DoModalSend() { return DoModal() == 1; }
