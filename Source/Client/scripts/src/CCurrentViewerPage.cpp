/*
 * Lists names, values and types from a ViewerValueSource, as far as the user has access. Both
 * m_data and the list control hold a selection: OnListSelChange copies it from the control to the
 * data, and Invalidate copies it back. HasAccess is asked again on each of these routes and also
 * updates the controls. The selected names go to the watch handler when the button is pressed.
 */
#include "scripts/CCurrentViewerPage.h"

#include "framework/CMacListCtrl.h"
#include "framework/ShellGlobals.h"
#include "scripts/DataViewerAuthentication.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ViewerValueSource.h"
#include "Trellis/TNFileUser.h"

#include <vector>

MAC_IMPLEMENT_DYNAMIC(CCurrentViewerPage, CViewerPageBase)

MAC_BEGIN_MESSAGE_MAP(CCurrentViewerPage, CViewerPageBase)
    MAC_ON_COMMAND(CCurrentViewerPage::kShowButton, OnShowButton)
    MAC_ON_LIST_SELCHANGE(CCurrentViewerPage::kList, OnListSelChange)
MAC_END_MESSAGE_MAP()

namespace {

// An id of no column the data answers: the marker column.
constexpr long kMarkerColumn = 4;

}

CCurrentViewerPage::CCurrentViewerPage(ScriptRuntime& runtime, ViewerValueSource& source)
    : CViewerPageBase(kTemplate, runtime), m_data(source, runtime)
{
}

void CCurrentViewerPage::InsertColumns(CMacListCtrl& list)
{
    list.InsertColumn(0, {}, kListAlignLeft, 16, kMarkerColumn, false);
    list.InsertColumn(1, u"Name", kListAlignLeft, 150, CurrentViewerData::kColumnName, false);
    list.InsertColumn(2, u"Value", kListAlignLeft, 150, CurrentViewerData::kColumnValue, false);
    list.InsertColumn(3, u"Type", kListAlignLeft, 80, CurrentViewerData::kColumnKind, false);
    list.SetFillerColumn(2);
}

bool CCurrentViewerPage::HasAccess()
{
    ScriptRuntime& runtime = GetRuntime();
    Vireo::TNFileUser* file = m_data.GetFileUser();
    bool access = IsDebugAuthenticatedFor(file);
    // Debug authentication for the file is enough on its own. Failing that, a running or paused
    // script with a current element is judged by the runtime alone: if that refuses, the file
    // access check is not tried.
    if (!access && (runtime.IsScriptRunning() || runtime.IsScriptPaused()) && runtime.GetCurrentElement())
        access = runtime.HasModifiableAccess(true);
    else if (!access)
        access = HasFileAccess(file);
    // Asking for access has this side effect, so the list and button follow the latest answer.
    SetItems(access);
    return access;
}

void CCurrentViewerPage::SetItems(bool access)
{
    ShowListFor(access);
    const CMacListCtrl* list = GetList();
    SetCtlEnable(kShowButton, access && list && list->GetSelectedCount() > 0);
}

void CCurrentViewerPage::AddVariables()
{
    if (!HasAccess())
        return;
    // The source is refreshed before it is counted, so the item count matches the new values.
    // Without access both steps are skipped and the old count stays.
    m_data.GetSource().Refresh();
    m_data.SetItemCount(m_data.GetSource().GetCount());
}

void CCurrentViewerPage::Invalidate()
{
    if (gSuppressUpdates)
        return;
    SetItems(HasAccess());
    m_data.RedrawAllItems();
    UpdateLockButton();
    const int rows = m_data.GetItemCount();
    // The flags are copied before the list control is touched. A selection change reported during
    // the update would write into m_data, and the copy keeps that from altering what is restored.
    // A negative row count gives an empty vector.
    std::vector<bool> flagged(size_t(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row)
        flagged[size_t(row)] = m_data.GetItemSelected(row);
    CMacListCtrl* list = GetList();
    if (!list)
        return;
    list->SetItemCount(rows);
    for (int row = rows - 1; row >= 0; --row) {
        // Only rows whose state differs are changed, which avoids needless selection calls.
        const bool selected = list->IsItemSelected(row);
        if (flagged[size_t(row)] && !selected)
            list->SelectItem(row, true, true, 1);
        else if (!flagged[size_t(row)] && selected)
            list->SelectItem(row, false, true, 1);
    }
}

void CCurrentViewerPage::ClearList(bool all, const ViewerListDataSpec::FieldList* fields)
{
    m_data.ClearList(all, fields);
    if (GetList())
        Invalidate();
}

void CCurrentViewerPage::OnListSelChange()
{
    const CMacListCtrl* list = GetList();
    if (!list)
        return;
    for (int row = 0; row < m_data.GetRowCount(); ++row)
        m_data.SetItemSelected(row, list->IsItemSelected(row));
    // The button depends on the selected count, so it is updated after each change.
    SetItems(HasAccess());
}

void CCurrentViewerPage::OnShowButton()
{
    const CMacListCtrl* list = GetList();
    // Access is checked again at the click, since it may have ended after the button was enabled.
    if (!list || !m_watch || !HasAccess())
        return;
    std::vector<Vireo::unistring> names;
    for (int row = 0; row < m_data.GetRowCount(); ++row)
        if (list->IsItemSelected(row))
            names.push_back(m_data.GetItemText(row, CurrentViewerData::kColumnName));
    // The handler is not called with an empty list.
    if (!names.empty())
        m_watch(std::move(names));
}
