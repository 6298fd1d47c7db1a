#include "scripts/CViewerPageBase.h"

#include "framework/CMacColorButton.h"
#include "framework/CMacListCtrl.h"
#include "framework/XRegistry.h"
#include "scripts/DataViewerAuthentication.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ViewerListDataSpec.h"
#include "Stratum/DBResource.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <string>

MAC_IMPLEMENT_DYNAMIC(CViewerPageBase, XPropertyPage)

CViewerPageBase::CViewerPageBase(unsigned templateId, ScriptRuntime& runtime)
    : XPropertyPage(templateId), m_runtime(runtime)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
    AddCtlDynamic(kLockButton, MAC_RUNTIME_CLASS(CMacColorButton));
}

bool CViewerPageBase::OnInitDialog()
{
    XPropertyPage::OnInitDialog();
    if (CMacListCtrl* list = GetList()) {
        InsertColumns(*list);
        GetListData().AddListCtrl(list);
    }
    return true;
}

CMacListCtrl* CViewerPageBase::GetList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
}

// Nothing sets the stored account here, and an empty one never validates.
bool CViewerPageBase::HasFileAccess(const Vireo::TNFileUser* file)
{
    return file && file->HasGlobalAccess();
}

void CViewerPageBase::ShowListFor(bool access)
{
    if (!access)
        SetCtlText(kNoAccessText, Vireo::DBResource::GetResourceString(329, kNoAccessMessage));
    ShowCtl(kList, access, false);
    ShowCtl(kNoAccessText, !access, false);
}

void CViewerPageBase::UpdateLockButton()
{
    const bool access = HasAccess();
    const bool unlocked = access && m_runtime.GetSession().GetWindowCount() > 0;
    if (auto* button = MAC_DYNAMIC_DOWNCAST(CMacColorButton, GetDlgItem(kLockButton)))
        button->SetIcon(unlocked ? kUnlockedIcon : kLockedIcon);
    SetCtlEnable(kLockButton, !access);
}

void CViewerPageBase::SaveColumnWidths(XRegistry& registry, std::initializer_list<long> positions)
{
    static const char16_t* const kKeys[] = { u"Zero", u"One", u"Two" };
    CMacListCtrl* list = GetList();
    if (!list)
        return;
    const Vireo::unistring section = Vireo::unistring::FromASCII("Dialogs\\" + std::to_string(GetTemplateID()));
    size_t key = 0;
    for (long position : positions) {
        if (key >= std::size(kKeys))
            break;
        registry.Write(section, Vireo::unistring(kKeys[key++]), int32_t(list->GetColumnWidth(position)));
    }
}
