/*
 * Asks for a name in a single edit field and accepts it when it is neither empty nor too long
 * after cleaning. OnOK() either reports the problem and keeps the dialog open, or stores the name
 * and closes.
 */
#include "dialogs/CRequestNewNameDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"

#include <string>

namespace {

constexpr int16_t kErrEmptyName = 11;
constexpr int16_t kErrTooLong = 3951;

}

CRequestNewNameDlog::CRequestNewNameDlog(int16_t maxLength, Vireo::unistring& name)
    : CTNDialog(kTemplate)
    , m_maxLength(maxLength)
    , m_name(name)
{
    AddCtlDynamic(kNameEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
}

bool CRequestNewNameDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetEditTextLimit(kNameEdit, m_maxLength);
    SetCtlText(kNameEdit, m_name);
    SetCtlFocus(kNameEdit);
    return result;
}

void CRequestNewNameDlog::OnOK()
{
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    if (CleanName(name))
        SetCtlText(kNameEdit, name);
    // Both tests use the cleaned text, so a name that cleaning reduces to nothing counts as empty.
    // With a limit of 5, "Total" passes and "Totals" gives kErrTooLong.
    const int16_t refused = name.empty() ? kErrEmptyName : name.size() > size_t(m_maxLength) ? kErrTooLong : 0;
    if (refused) {
        SetCtlFocus(kNameEdit);
        TNError::ErrorParamText(Vireo::unistring::FromASCII(std::to_string(m_maxLength)));
        TNError::HandleError(TNError(refused));
        return;
    }
    // Stored only after both checks, so a refused entry leaves m_name as it was.
    m_name = name;
    CTNDialog::OnOK();
}
