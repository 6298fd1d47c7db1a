/*
 * Shows a list of watch expressions with their values and lets the user add, edit, duplicate and
 * remove them. Each edit copies the expression vector from m_data, changes the copy and passes it
 * to ShowExpressions, which stores it, sets the row count and selection, and calls Invalidate to
 * refresh and redraw. Row numbers double as indexes into that vector, so the handlers read the
 * selection before they change anything. HasAccess guards the edits, and SaveList and LoadList
 * carry the expressions to and from the registry.
 */
#include "scripts/CWatchViewerPage.h"

#include "framework/CMacListCtrl.h"
#include "framework/XRegistry.h"
#include "scripts/DataViewerAuthentication.h"
#include "scripts/ViewerValueSource.h"

#include <algorithm>
#include <string>

MAC_IMPLEMENT_DYNAMIC(CWatchViewerPage, CViewerPageBase)

MAC_BEGIN_MESSAGE_MAP(CWatchViewerPage, CViewerPageBase)
    MAC_ON_COMMAND(CWatchViewerPage::kAddButton, OnAdd)
    MAC_ON_COMMAND(CWatchViewerPage::kEditButton, OnEdit)
    MAC_ON_COMMAND(CWatchViewerPage::kDuplicateButton, OnDuplicate)
    MAC_ON_COMMAND(CWatchViewerPage::kRemoveButton, OnRemove)
    MAC_ON_LIST_SELCHANGE(CWatchViewerPage::kList, OnListSelChange)
MAC_END_MESSAGE_MAP()

namespace {

const char16_t kListSection[] = u"Watch List";

Vireo::unistring EntrySection(size_t j)
{
    return Vireo::unistring::FromASCII("Watch List\\Watch" + std::to_string(j));
}

}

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

// More than a query: each call also shows or hides the list and sets the buttons through SetItems,
// so controls follow the access state whenever it is asked for.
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
    // The row buttons need both access and a selected row, while adding needs access alone.
    const bool rowSelected = access && list && list->GetSelectedCount() > 0;
    SetCtlEnable(kAddButton, access);
    for (int id = kFirstRowButton; id <= kLastRowButton; ++id)
        SetCtlEnable(id, rowSelected);
    SetCtlEnable(kExpressionControl, access);
}

void CWatchViewerPage::Invalidate()
{
    // Asks HasFileAccess directly, as HasAccess would also update the controls, which is left
    // until the rows are redrawn. Without access the source is not read again.
    if (HasFileAccess(m_data.GetFileUser()))
        m_data.GetSource().Refresh();
    m_data.RedrawAllItems();
    SetItems(HasAccess());
    UpdateLockButton();
}

void CWatchViewerPage::SaveList(XRegistry& registry)
{
    const std::vector<Vireo::unistring>& expressions = m_data.GetExpressions();
    for (size_t j = 0; j < expressions.size(); ++j)
        registry.Write(EntrySection(j), u"Expression", expressions[j]);
    // Entries left from a longer list stay in the registry, and the count keeps them out: after
    // five expressions shrink to three, Watch3 and Watch4 remain but LoadList stops at 3.
    registry.Write(kListSection, u"Count", uint32_t(expressions.size()));
}

// Reads Watch0, Watch1 and so on until the count is reached or an entry is missing. Without a
// stored count, the first gap alone ends the list. The result replaces the current expressions,
// even when nothing was found.
void CWatchViewerPage::LoadList(XRegistry& registry)
{
    uint32_t count = 0;
    const bool counted = registry.Exists(kListSection, u"Count");
    if (counted)
        registry.Read(kListSection, u"Count", count, 0);
    std::vector<Vireo::unistring> expressions;
    Vireo::unistring expression;
    while ((!counted || expressions.size() < count)
        && registry.Read(EntrySection(expressions.size()), u"Expression", expression))
        expressions.push_back(expression);
    ShowExpressions(std::move(expressions), {});
}

std::vector<int> CWatchViewerPage::SelectedRows() const
{
    std::vector<int> rows;
    if (const CMacListCtrl* list = GetList())
        for (int row = 0; row < m_data.GetItemCount(); ++row)
            if (list->IsItemSelected(row))
                rows.push_back(row);
    return rows;
}

// Returns an empty string for text made up only of blanks, tabs and line breaks, so callers need
// just one test; other text comes back untrimmed.
Vireo::unistring CWatchViewerPage::TypedExpression() const
{
    const Vireo::unistring text = GetCtlText(kExpressionControl);
    const bool blank = std::all_of(text.str().begin(), text.str().end(),
        [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
    return blank ? Vireo::unistring() : text;
}

void CWatchViewerPage::ShowExpressions(std::vector<Vireo::unistring> expressions, const std::vector<int>& selected)
{
    m_data.SetExpressions(std::move(expressions));
    if (CMacListCtrl* list = GetList()) {
        // The list must know the new row count before rows are selected, since the selection may
        // name rows that were just added.
        list->SetItemCount(m_data.GetItemCount());
        list->SelectNone();
        for (int row : selected)
            list->SelectItem(row, true, true, 1);
    }
    Invalidate();
}

void CWatchViewerPage::AddExpressions(const std::vector<Vireo::unistring>& added)
{
    if (added.empty() || !HasAccess())
        return;
    std::vector<Vireo::unistring> expressions = m_data.GetExpressions();
    const int first = int(expressions.size());
    expressions.insert(expressions.end(), added.begin(), added.end());
    // Only the first added row is selected: two expressions added to a list of three become rows 3
    // and 4, and row 3 is selected.
    ShowExpressions(std::move(expressions), { first });
    SetCtlText(kExpressionControl, added.front());
}

void CWatchViewerPage::OnAdd()
{
    const Vireo::unistring typed = TypedExpression();
    if (typed.empty() || !HasAccess())
        return;
    AddExpressions({ typed });
}

void CWatchViewerPage::OnEdit()
{
    const Vireo::unistring typed = TypedExpression();
    const std::vector<int> rows = SelectedRows();
    if (typed.empty() || rows.empty() || !HasAccess())
        return;
    std::vector<Vireo::unistring> expressions = m_data.GetExpressions();
    // With several rows selected, only the topmost is replaced, and it alone stays selected.
    expressions[size_t(rows.front())] = typed;
    ShowExpressions(std::move(expressions), { rows.front() });
}

void CWatchViewerPage::OnDuplicate()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || !HasAccess())
        return;
    std::vector<Vireo::unistring> expressions = m_data.GetExpressions();
    std::vector<Vireo::unistring> copies;
    // The copies are taken before the insert, which shifts the rows behind it.
    for (int row : rows)
        copies.push_back(expressions[size_t(row)]);
    // Copies go in as one block after the last selected row: with rows 1 and 3 selected, they land
    // at 4 and 5, and those become the new selection.
    const int at = rows.back() + 1;
    expressions.insert(expressions.begin() + at, copies.begin(), copies.end());
    std::vector<int> selected;
    for (size_t i = 0; i < copies.size(); ++i)
        selected.push_back(at + int(i));
    ShowExpressions(std::move(expressions), selected);
}

void CWatchViewerPage::OnRemove()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || !HasAccess())
        return;
    std::vector<Vireo::unistring> expressions = m_data.GetExpressions();
    // Erases from the bottom up, as each erase moves the later rows down by one: for rows 1 and 3,
    // erasing 1 first would make index 3 point at the old row 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        expressions.erase(expressions.begin() + *it);
    ShowExpressions(std::move(expressions), {});
    SetCtlText(kExpressionControl, {});
}

void CWatchViewerPage::OnListSelChange()
{
    const std::vector<int> rows = SelectedRows();
    Vireo::unistring expression;
    // With no row selected the typed text is left alone, but the buttons are still updated below.
    if (!rows.empty() && m_data.GetName(rows.front(), expression, false))
        SetCtlText(kExpressionControl, expression);
    SetItems(HasAccess());
}
