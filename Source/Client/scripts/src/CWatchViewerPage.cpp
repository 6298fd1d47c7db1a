#include "scripts/CWatchViewerPage.h"

#include "framework/CMacListCtrl.h"
#include "framework/XRegistry.h"

#include <string>

MAC_IMPLEMENT_DYNAMIC(CWatchViewerPage, CViewerPageBase)

CWatchViewerPage::CWatchViewerPage(ScriptRuntime& runtime, ViewerValueSource& source)
    : CViewerPageBase(kTemplate, runtime), m_data(source, runtime)
{
}

void CWatchViewerPage::InsertColumns(CMacListCtrl& list)
{
    list.InsertColumn(0, u"Expression", kListAlignLeft, 200, 0, false);
    list.InsertColumn(1, u"Value", kListAlignLeft, 180, 1, false);
    list.SetFillerColumn(1);
}

bool CWatchViewerPage::HasAccess()
{
    const bool access = HasFileAccess(m_data.GetFileUser());
    SetItems(access);
    return access;
}

void CWatchViewerPage::SetItems(bool access)
{
    ShowListFor(access);
    const CMacListCtrl* list = GetList();
    const bool rowSelected = access && list && list->GetSelectedCount() > 0;
    SetCtlEnable(kAddButton, access);
    for (int id = kFirstRowButton; id <= kLastRowButton; ++id)
        SetCtlEnable(id, rowSelected);
    SetCtlEnable(kExpressionControl, access);
}

void CWatchViewerPage::Invalidate()
{
    m_data.RedrawAllItems();
    SetItems(HasAccess());
    UpdateLockButton();
}

void CWatchViewerPage::SaveList(XRegistry& registry)
{
    const std::vector<Vireo::unistring>& expressions = m_data.GetExpressions();
    for (size_t j = 0; j < expressions.size(); ++j)
        registry.Write(Vireo::unistring::FromASCII("Watch List\\Watch" + std::to_string(j)), u"Expression",
            expressions[j]);
}
