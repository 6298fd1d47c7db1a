/*
 * Edits a name held by the caller. The text is written back only when OK accepts it; a refused
 * name leaves the dialog open and the caller's string unchanged.
 */
#include "scripts/CEditGroupDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/TNError.h"

#include <string>

namespace {

constexpr int16_t kErrEmptyName = 11;
constexpr int16_t kErrTooLong = 3951;

}

CEditGroupDlog::CEditGroupDlog(const DSFileUser&, Vireo::unistring& name)
    : CTNDialog(kTemplate)
    , m_name(name)
{
    AddCtlDynamic(kNameEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
}

bool CEditGroupDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetCtlText(kNameEdit, m_name);
    SetEditTextLimit(kNameEdit, kMaxLength);
    SetCtlFocus(kNameEdit);
    return result;
}

void CEditGroupDlog::OnOK()
{
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    // Empty text gives 11 and text longer than kMaxLength gives 3951; zero means accepted.
    const int16_t refused = name.empty() ? kErrEmptyName : name.size() > size_t(kMaxLength) ? kErrTooLong : 0;
    if (refused) {
        SetCtlFocus(kNameEdit);
        // The limit is set as the message parameter before the error is shown.
        TNError::ErrorParamText(Vireo::unistring::FromASCII(std::to_string(kMaxLength)));
        TNError::HandleError(TNError(refused));
        return;
    }
    m_name = name;
    CTNDialog::OnOK();
}
