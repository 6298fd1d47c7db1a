/*
 * Gives its derived property pages a list of a file's values, a lock button, and a text that takes
 * the list's place when access is missing. A file is open to a page either through its own global
 * access or through the debug account that the lock button sets and clears. After a click,
 * Invalidate brings the page in line with the new state. Column widths are read from the registry
 * when the dialog opens and written back by SaveColumnWidths, with the template id naming the
 * section.
 */
#include "scripts/CViewerPageBase.h"

#include "framework/CMacColorButton.h"
#include "framework/CMacListCtrl.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "scripts/DataViewerAuthentication.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ViewerListDataSpec.h"
#include "Stratum/DBResource.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <string>

MAC_IMPLEMENT_DYNAMIC(CViewerPageBase, XPropertyPage)

MAC_BEGIN_MESSAGE_MAP(CViewerPageBase, XPropertyPage)
    MAC_ON_COMMAND(CViewerPageBase::kLockButton, OnLockButton)
MAC_END_MESSAGE_MAP()

namespace {

const char16_t* const kWidthKeys[] = { u"Zero", u"One", u"Two" };

Vireo::unistring WidthSection(unsigned templateId)
{
    return Vireo::unistring::FromASCII("Dialogs\\" + std::to_string(templateId));
}

}

CViewerPageBase::CViewerPageBase(unsigned templateId, ScriptRuntime& runtime)
    : XPropertyPage(templateId), m_runtime(runtime), m_registry(XGetAppRegistry())
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
    AddCtlDynamic(kLockButton, MAC_RUNTIME_CLASS(CMacColorButton));
}

bool CViewerPageBase::OnInitDialog()
{
    XPropertyPage::OnInitDialog();
    if (CMacListCtrl* list = GetList()) {
        // The columns must exist before the stored widths below can be applied to them.
        InsertColumns(*list);
        GetListData().AddListCtrl(list);
        if (XRegistry* registry = m_registry) {
            const std::vector<long> columns = GetKeptColumns();
            // A key stands for a position among the kept columns, not a column number: with kept
            // columns 0 and 2, column 2 is stored under "One". SaveColumnWidths must pair them the
            // same way.
            for (size_t key = 0; key < columns.size() && key < std::size(kWidthKeys); ++key) {
                int32_t width = 0;
                // A missing or zero width leaves the column as InsertColumns made it.
                if (registry->Read(WidthSection(GetTemplateID()), kWidthKeys[key], width, 0) && width > 0)
                    list->SetColumnWidth(columns[key], width);
            }
        }
    }
    return true;
}

CMacListCtrl* CViewerPageBase::GetList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
}

bool CViewerPageBase::HasFileAccess(const Vireo::TNFileUser* file)
{
    return file && (file->HasGlobalAccess() || IsDebugAuthenticatedFor(file));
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
    const bool given = !gDebugAuthUserName.empty();
    // The unlocked icon also needs at least one open window in the session.
    const bool unlocked = (given || access) && m_runtime.GetSession().GetWindowCount() > 0;
    if (auto* button = MAC_DYNAMIC_DOWNCAST(CMacColorButton, GetDlgItem(kLockButton)))
        button->SetIcon(unlocked ? kUnlockedIcon : kLockedIcon);
    // Without a file there is no account to ask for.
    SetCtlEnable(kLockButton, given || (!access && GetAccessFile()));
}

void CViewerPageBase::OnLockButton()
{
    // With an account set, a click only drops it; asking for a new one takes a second click.
    if (!gDebugAuthUserName.empty()) {
        ClearDefaultAuthentication();
    } else if (Vireo::TNFileUser* file = GetAccessFile(); file && !HasAccess()) {
        Vireo::unistring account;
        if (m_runtime.GetSession().ConfirmFullAccess(*file, account))
            SetDebugAuthentication(account, file);
    }
    Invalidate();
}

void CViewerPageBase::SaveColumnWidths(XRegistry& registry)
{
    CMacListCtrl* list = GetList();
    if (!list)
        return;
    const std::vector<long> columns = GetKeptColumns();
    for (size_t key = 0; key < columns.size() && key < std::size(kWidthKeys); ++key)
        registry.Write(WidthSection(GetTemplateID()), kWidthKeys[key], int32_t(list->GetColumnWidth(columns[key])));
}
