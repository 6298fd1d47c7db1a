/*
 * Asks for a URL and stores it in the caller's string on OK. The mode picks the title and decides
 * whether OK needs text. Callers use CallDoModal, which adds the edit control first and reports a
 * cancel as error 1.
 */
#include "scripts/COpenURLDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

namespace {

constexpr int kTextChanged = 0x300;
constexpr int16_t kTitleList = 329;
constexpr int16_t kOpenURLTitle = 2734;
constexpr int16_t kInsertFromURLTitle = 2735;
constexpr int kOK = 1;
constexpr int kCancel = 2;
constexpr int16_t kErrCancelled = 1;

}

MAC_BEGIN_MESSAGE_MAP(COpenURLDlog, CTNDialog)
    MAC_ON_CONTROL(kTextChanged, COpenURLDlog::kURLEdit, OnURLEditBoxChange)
MAC_END_MESSAGE_MAP()

COpenURLDlog::COpenURLDlog(Vireo::unistring& url, bool openURLMode)
    : CTNDialog(kTemplate)
    , m_url(url)
    , m_openURLMode(openURLMode)
{
}

long COpenURLDlog::CallDoModal(TNError& error)
{
    error = TNError();
    m_editInstalled = AddCtlDynamic(kURLEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
    // If the edit control cannot be added, no dialog is shown and the caller gets the same result
    // as for a cancel.
    const long result = m_editInstalled ? DoModal() : kCancel;
    if (result == kCancel || !m_editInstalled)
        error = TNError(kErrCancelled);
    return result;
}

bool COpenURLDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    DLOG_SetWindowTitle(XGetResString(kTitleList, m_openURLMode ? kOpenURLTitle : kInsertFromURLTitle));
    SetCtlText(kURLEdit, m_url);
    SetEditTextLimit(kURLEdit, kMaxLength);
    SetCtlFocus(kURLEdit);
    // Called directly so that OK matches the starting text before any typing.
    OnURLEditBoxChange();
    return result;
}

void COpenURLDlog::OnURLEditBoxChange()
{
    // In open mode the OK button is left alone, even for empty text.
    if (!m_openURLMode)
        SetCtlEnable(kOK, GetCtlTextLen(kURLEdit) > 0);
}

void COpenURLDlog::OnOK()
{
    GetCtlText(kURLEdit, m_url);
    CTNDialog::OnOK();
}
