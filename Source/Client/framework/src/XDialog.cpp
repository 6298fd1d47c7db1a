/*
 * Dialogs that offer commands to their view side before the dialog routing, with an alert variant
 * that beeps on opening.
 */
#include "framework/XDialog.h"

#include "framework/XSound.h"

MAC_IMPLEMENT_DYNAMIC(XDialog, CMacDialog)
MAC_IMPLEMENT_DYNAMIC(XAlertDialog, XDialog)

XDialog::XDialog(unsigned templateId, XModel* model, CMacWnd*)
    : CMacDialog(templateId, nullptr)
    , XWndView(static_cast<CMacDialog*>(this))
    , m_model(model)
{
}

bool XDialog::OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info)
{
    // The dialog routing below runs whatever this call did.
    OnWndCmdMsg(id, code, extra, info);
    return CMacDialog::OnCmdMsg(id, code, extra, info);
}

bool XAlertDialog::OnInitDialog()
{
    XSound::SysBeep(0);
    return CMacDialog::OnInitDialog();
}
