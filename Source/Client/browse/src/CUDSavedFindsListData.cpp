/*
 * Lists the saved finds in one of the sorter's orders and carries out moves, deletions and
 * duplicates on them. m_rows maps a row to an index in the manager's object list, and text,
 * selection and edits all go through it. Selections are remembered as object indexes, because rows
 * change with the order: remember before the rows change, restore after. While another order is
 * shown, the custom order is kept in m_sorter.
 */
#include "browse/CUDSavedFindsListData.h"

#include "browse/SavedFindsDialogExpert.h"
#include "browse/SavedFindsManager.h"
#include "browse/SavedFindsSorter.h"
#include "framework/CMacListCtrl.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include <algorithm>

namespace {

constexpr int16_t kByNameText = 2729, kStoredOrderText = 2728, kCustomOrderText = 2730;

}

CUDSavedFindsListData::CUDSavedFindsListData(SavedFindsDialogExpert& expert, SavedFindsManager& manager)
    : m_expert(expert)
    , m_manager(manager)
    , m_sortOrder(manager.GetSortKind())
    , m_sorter(std::make_unique<SavedFindsSorter>())
{
    // The sorter is new and empty of any order, so it must be given the manager's stored one
    // before the rows are read from it. For the other orders the rows are filled by SortRows
    // later.
    if (m_sortOrder == SavedFindsSorter::kCustomOrder) {
        m_manager.UpdateCustomOrder(*m_sorter, m_manager.GetOrder());
        m_rows = m_sorter->GetCustomOrder();
    }
}

CUDSavedFindsListData::~CUDSavedFindsListData() = default;

CMacListCtrl* CUDSavedFindsListData::List() const
{
    return GetListCtrls().empty() ? nullptr : GetListCtrls().front();
}

// Gives -1 for a row out of range, and also for an index past the end of the object list, which
// can occur when the list has changed and the rows haven't been refilled.
int CUDSavedFindsListData::ObjectOfRow(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size() || m_rows[size_t(row)] >= m_manager.GetObjectList().size())
        return -1;
    return int(m_rows[size_t(row)]);
}

// The reverse of ObjectOfRow, by linear search: with rows {2, 0, 1}, object 0 is in row 1. An
// object without a row gives -1.
int CUDSavedFindsListData::RowOfObject(uint32_t index) const
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), index);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

Vireo::unistring CUDSavedFindsListData::GetItemText(int row, int column) const
{
    const int object = ObjectOfRow(row);
    if (object < 0 || !m_manager.GetObjectList()[size_t(object)])
        return {};
    const SavedFindObject& find = *m_manager.GetObjectList()[size_t(object)];
    return column == 0 ? find.GetDisplayName() : column == 1 ? find.GetDisplayDescription() : Vireo::unistring();
}

bool CUDSavedFindsListData::SortOrderListOnly(uint32_t order, bool ascending)
{
    // The rows on show are the custom order itself, so they are handed over before SortRows
    // overwrites them and before m_sortOrder forgets which order they were in.
    if (m_sortOrder == SavedFindsSorter::kCustomOrder)
        m_manager.UpdateCustomOrder(*m_sorter, m_rows);
    m_sortOrder = order;
    // kCustomOrder is the last order the sorter is asked for; a greater number leaves the rows as
    // they are.
    if (order > SavedFindsSorter::kCustomOrder)
        return false;
    m_manager.SortRows(*m_sorter, order, ascending, m_rows);
    return true;
}

bool CUDSavedFindsListData::Sort(int sortID, signed char ascending, signed char force)
{
    if (sortID < kOrderSortBase && sortID != 0)
        return false;
    // Rows are turned into objects through the present m_rows, so this must run before the sort.
    RememberSelection();
    // The order is coded into the ID: kOrderSortBase + 2 asks for order 2, while a plain 0 asks
    // for the order by name.
    const uint32_t order = sortID == 0 ? SavedFindsSorter::kByName : uint32_t(sortID - kOrderSortBase);
    SortOrderListOnly(order, ascending != 0);
    SetSortAscending(ascending, force);
    SetSortSubItem(int(order), force);
    RedrawAllItems();
    RestoreSelection();
    return true;
}

void CUDSavedFindsListData::FillRows()
{
    DeleteAllItems();
    // The rows are sorted before the items go in, so that GetItemText finds an object for them as
    // soon as they exist.
    SortOrderListOnly(m_sortOrder, true);
    for (size_t i = 0; i < m_manager.GetObjectList().size(); ++i)
        InsertItem(int(i), 0, {}, 0);
}

void CUDSavedFindsListData::RebuildList()
{
    RememberSelection();
    FillRows();
    RestoreSelection();
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}

// Refills only: the selection, the dependents and the redraw are left to the caller, where
// RebuildList sees to them itself.
void CUDSavedFindsListData::RefreshList() { FillRows(); }

bool CUDSavedFindsListData::MoveItem(int from, int to)
{
    if (!XListDataSpec::MoveItem(from, to))
        return false;
    const int rows = int(m_rows.size());
    if (from < 0 || from >= rows || to < 0 || to >= rows)
        return GetItemCount() > 0;
    // The target is the row's final place, counted after the removal: moving row 0 to 2 in {A, B,
    // C, D} first leaves {B, C, D}, then gives {B, C, A, D}.
    const uint32_t moved = m_rows[size_t(from)];
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, moved);
    if (m_sortOrder == SavedFindsSorter::kCustomOrder)
        m_expert.GetAccount().Open();
    else
        m_sortOrder = SavedFindsSorter::kCustomOrder;
    return true;
}

bool CUDSavedFindsListData::DeleteItem(int row, int count)
{
    if (row < 0 || count < 1)
        return false;
    XListDataSpec::DeleteItem(row, count);
    TNUserAccount& account = m_expert.GetAccount();
    for (int i = 0; i < count; ++i) {
        // The same row is read on each pass, because erasing it brings the next one up: a count of
        // 2 at row 3 deletes what were rows 3 and 4.
        const int object = ObjectOfRow(row);
        if (object < 0)
            continue;
        // The key is read while the object is still in the list, since the account deletes by key.
        ClientUserDataObject::FindKey key;
        if (m_manager.GetObjectList()[size_t(object)]->GetVRTMKey(key))
            account.DeleteSavedFind(account.GetCurrentUsernameKey(), key);
        SavedFindsManager::EraseIndex(m_rows, uint32_t(object));
        // The custom order holds indexes into the same list, so the deleted one must leave it too,
        // even when another order is on show.
        std::vector<uint32_t> custom = m_sorter->GetCustomOrder();
        SavedFindsManager::EraseIndex(custom, uint32_t(object));
        m_manager.RemoveObject(size_t(object));
        m_manager.UpdateCustomOrder(*m_sorter, custom);
    }
    return true;
}

void CUDSavedFindsListData::DuplicateItem(int row)
{
    const int object = ObjectOfRow(row);
    ClientUserDataObject::FindKey key;
    if (object < 0 || !m_manager.GetObjectList()[size_t(object)]->GetVRTMKey(key))
        return;
    TNUserAccount& account = m_expert.GetAccount();
    // The account puts the copy straight into the manager's list. m_rows isn't touched here, so
    // the copy has no row until the rows are refilled.
    account.DuplicateSavedFind(account.GetCurrentUsernameKey(), key, m_manager.EditObjectList());
}

void CUDSavedFindsListData::MakeSortList(XMenu& menu)
{
    // Deleting at position 0 until the menu is empty avoids tracking how the remaining positions
    // shift.
    while (menu.GetItemCount() > 0)
        menu.DeleteItemByPosition(0);
    for (int16_t text : { kByNameText, kStoredOrderText, kCustomOrderText })
        menu.InsertCommand(XGetResString(SavedFindsManager::kStrings, text), 0, short(menu.GetItemCount()));
}

void CUDSavedFindsListData::RememberSelection()
{
    m_remembered.clear();
    CMacListCtrl* list = List();
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row))
        if (const int object = ObjectOfRow(int(row)); object >= 0)
            m_remembered.push_back(uint32_t(object));
}

void CUDSavedFindsListData::RestoreSelection()
{
    CMacListCtrl* list = List();
    // With nothing remembered the present selection is left alone, not cleared.
    if (!list || m_remembered.empty())
        return;
    list->SelectNone();
    bool any = false;
    for (uint32_t object : m_remembered)
        if (const int row = RowOfObject(object); row >= 0) {
            list->SelectItem(row, 1, 1, 1);
            any = true;
        }
    // When none of the remembered objects has a row any more, as after a deletion, the last row is
    // selected instead.
    if (!any && GetItemCount() > 0)
        list->SelectItem(GetItemCount() - 1, 1, 0, 1);
    m_remembered.clear();
}

void CUDSavedFindsListData::RememberLastItemInSelection()
{
    m_lastItem.reset();
    CMacListCtrl* list = List();
    // Each hit overwrites the one before, so the last selected row stays. The row is stored beside
    // the object as a fallback for when the object is gone.
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row))
        if (const int object = ObjectOfRow(int(row)); object >= 0)
            m_lastItem = std::make_pair(uint32_t(object), int(row));
}

void CUDSavedFindsListData::RestoreLastSingleSelection()
{
    CMacListCtrl* list = List();
    if (!list || !m_lastItem)
        return;
    list->SelectNone();
    const int count = GetItemCount();
    // The object is followed to its new row if it still has one. Otherwise the old row number is
    // clamped to the list: row 7 with five items left selects row 4.
    if (const int row = RowOfObject(m_lastItem->first); row >= 0)
        list->SelectItem(row, 1, 0, 1);
    else if (count > 0)
        list->SelectItem(std::min(std::max(m_lastItem->second, 0), count - 1), 1, 0, 1);
    m_lastItem.reset();
}

void CUDSavedFindsListData::SelectNewItems()
{
    CMacListCtrl* list = List();
    bool first = true;
    for (int row = 0; list && row < int(m_rows.size()); ++row) {
        // The snapshot holds object indexes, so a row is new when its object isn't among them:
        // with snapshot {0, 1} and rows {2, 0, 1}, row 0 is selected.
        if (std::find(m_snapshot.begin(), m_snapshot.end(), m_rows[size_t(row)]) != m_snapshot.end())
            continue;
        list->SelectItem(row, 1, first ? 0 : 1, 1);
        first = false;
    }
    m_snapshot.clear();
}
