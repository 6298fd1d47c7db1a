/*
 * Asks for the user name and password of a data source. The values given to the constructor are
 * copied into members, shown when the dialog opens, and replaced from the controls only on OK, so
 * after any other ending the getters' members still hold what was passed in.
 */
#include "importexport/XPasswordDialog.h"

#include "dialogs/CTNEditCtl.h"

#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Plinth/TextBuffer.h"

namespace {

constexpr int16_t kTitle = 1285, kPromptText = 1286;

}

XPasswordDialog::XPasswordDialog(const Vireo::unistring& dataSourceName, const Vireo::unistring& userName,
    const Vireo::unistringSecure& password, bool keepLoginEnabled)
    : CTNDialog(kTemplate), m_dataSourceName(dataSourceName), m_userName(userName),
      m_password(std::u16string_view(password.str())), m_keepLogin(!userName.empty() || !password.empty()),
      m_keepLoginEnabled(keepLoginEnabled)
{
}

// Counts whole graphemes, not UTF-16 units, so no character is split: with max 3, an "e" plus
// combining accent followed by "bcd" keeps four units. Shorter names come back whole.
Vireo::unistring XPasswordDialog::ShortenedName(const Vireo::unistring& name, size_t max)
{
    const Vireo::TextBuffer text(name);
    uint32_t end = 0;
    for (size_t n = 0; n < max && end < name.size(); ++n)
        end = text.NextGrapheme(end);
    return Vireo::unistring(name.str().substr(0, end));
}

long XPasswordDialog::DoModal()
{
    // Callers accept only 1, so 2 for a missing field reads as a cancel.
    if (!AddCtlDynamic(kUserName, MAC_RUNTIME_CLASS(CTNEditCtl)) || !AddCtlDynamic(kPassword, MAC_RUNTIME_CLASS(CTNEditCtl)))
        return 2;
    ParamText(ShortenedName(m_dataSourceName, kMaxShownName), {}, {}, {});
    return CTNDialog::DoModal();
}

bool XPasswordDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    const Vireo::unistring name = ShortenedName(m_dataSourceName, kMaxShownName);
    Vireo::unistring title = XGetResString(329, kTitle);
    Vireo::Unicode::ParamText(title, name, {}, {}, {});
    DLOG_SetWindowTitle(title);
    SetCtlText(kPrompt, XGetResString(329, kPromptText));
    SetCtlParamText(kPrompt, name);
    ShowCtl(kHidden, false, false);
    SetEditTextLimit(kUserName, kMaxUserName);
    SetEditTextLimit(kPassword, kMaxPassword);
    SetCtlText(kUserName, m_userName);
    SetCtlText(kPassword, Vireo::unistring(m_password.str()));
    SetCtlCheck(kKeepLogin, m_keepLogin ? 1 : 0);
    SetCtlEnable(kKeepLogin, m_keepLoginEnabled);
    return true;
}

void XPasswordDialog::OnOK()
{
    // The controls are read before the base class ends the dialog.
    m_userName = GetCtlText(kUserName);
    m_password.Assign(GetCtlText(kPassword).str());
    m_keepLogin = GetCtlCheck(kKeepLogin) != 0;
    CTNDialog::OnOK();
}
