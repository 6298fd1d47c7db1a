#include "app/CAppGeneralPrefPage.h"

#include "app/CAppPrefModel.h"

#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"
#include "framework/XApp.h"
#include "framework/XDialogPositionList.h"
#include "framework/XRegistry.h"
#include "framework/XResString.h"
#include "layoutmode/InspectorUI.h"

#include <pwd.h>
#include <unistd.h>

MAC_IMPLEMENT_DYNAMIC(CAppGeneralPrefPage, CAppPrefPage)

MAC_BEGIN_MESSAGE_MAP(CAppGeneralPrefPage, CAppPrefPage)
    MAC_ON_COMMAND_RANGE(100, 101, OnRadioHit)
    MAC_ON_COMMAND(116, OnResetHit)
MAC_END_MESSAGE_MAP()

namespace {

// The system account's full name, else its login name.
Vireo::unistring SystemAccountName()
{
    const passwd* entry = getpwuid(getuid());
    if (!entry)
        return {};
    std::string name = entry->pw_gecos ? entry->pw_gecos : "";
    name = name.substr(0, name.find(','));
    if (name.empty() && entry->pw_name)
        name = entry->pw_name;
    return Vireo::unistring::FromUTF8(name);
}

// Cancel is the first, default button.
bool ConfirmReset()
{
    const Vireo::unistring cancel(u"Cancel");
    const Vireo::unistring reset(u"Reset");
    const Vireo::unistring* titles[3] = { &cancel, nullptr, &reset };
    return CocoaStandardAlert(0, XGetResString(329, 1024), XGetResString(329, 1023), nullptr, titles, nullptr, 3) == 3;
}

}

bool CAppGeneralPrefPage::OnInitDialog()
{
    SetParamText(SystemAccountName());
    return CAppPrefPage::OnInitDialog();
}

void CAppGeneralPrefPage::DoDataExchange(CMacDataExchange* exchange)
{
    CAppPrefModel* model = GetPrefModel();
    if (!model)
        return;
    GenPrefsType& prefs = model->m_prefs;
    if (!exchange->m_bSaveAndValidate) {
        SetCtlText(103, prefs.userName.substr(0, kMaxUserName));
        const bool typed = (prefs.options & kUseUserName) != 0;
        SetCtlRadioGroup(100, typed ? 1 : 0);
        SetCtlEnable(103, typed);
        SetCtlCheck(105, (prefs.options & kDragText) ? 1 : 0);
        return;
    }
    prefs.options &= kReadMask;
    if (GetCtlRadioGroup(100) == 1)
        prefs.options |= kUseUserName;
    if (GetCtlCheck(105) == 1)
        prefs.options |= kDragText;
    Vireo::unistring name;
    GetCtlText(103, name);
    prefs.userName = name.substr(0, kMaxUserName);
    model->m_dirty |= CAppPrefModel::kDirtyGeneral;
}

void CAppGeneralPrefPage::OnRadioHit(uint32_t id)
{
    SetCtlEnable(103, id == 101);
    if (id == 101)
        SetCtlFocus(103);
}

void CAppGeneralPrefPage::OnResetHit()
{
    if (!ConfirmReset())
        return;
    XDialogPositionList::RemoveAllDialogs();
    InspectorUI::GetInstance().ClearDefaults();
    // Window frames, dividers and the column widths kept under "Dialogs\".
    if (XRegistry* registry = XGetAppRegistry()) {
        registry->DeleteKey(u"Dialogs");
        return;
    }
    XRegistry().DeleteKey(u"Dialogs");
}
