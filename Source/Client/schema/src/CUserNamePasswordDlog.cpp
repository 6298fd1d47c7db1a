/*
 * Prompts for an account name and password: OnInitDialog fills in the message and the name, and
 * OnOK reads both edits back, cut to kMaxLength.
 */
#include "schema/CUserNamePasswordDlog.h"

#include "framework/CocoaBridge.h"
#include "framework/UserInteraction.h"

CUserNamePasswordDlog::CUserNamePasswordDlog(const Vireo::unistring& title, const Vireo::unistring& message,
    Vireo::unistring& accountName, Vireo::unistring& password)
    : CTNDialog(kTemplate)
    , m_title(title)
    , m_message(message)
    , m_accountName(accountName)
    , m_password(password)
{
    AE_CanInteract();
}

bool CUserNamePasswordDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    DLOG_SetWindowTitle(m_title);
    SetCtlText(kMessageText, m_message);
    SetCtlText(kAccountEdit, m_accountName.substr(0, kMaxLength));
    ShowCtl(kHiddenSecond, 0, 0);
    ShowCtl(kHiddenFirst, 0, 1);
    for (int id : { kAccountEdit, kPasswordEdit })
        if (NSView* edit = GetCocoaControl(unsigned(id), "NSView"))
            CocoaEditCtlSetLimitText(edit, long(kMaxLength));
    SetCtlFocus(kAccountEdit);
    // False tells the framework that the focus was set here, so it does not pick a control itself.
    return false;
}

void CUserNamePasswordDlog::OnOK()
{
    GetCtlText(kAccountEdit, m_accountName);
    m_password.SecureClear();
    GetCtlText(kPasswordEdit, m_password);
    // The edit limits in OnInitDialog are skipped when a control is not found, so the length is
    // enforced again here.
    if (m_accountName.size() > kMaxLength)
        m_accountName = m_accountName.substr(0, kMaxLength);
    if (m_password.size() > kMaxLength)
        m_password.str().resize(kMaxLength);
    CTNDialog::OnOK();
}
