/*
 * Shows the members of one catalogue as list rows and lets them be sorted, selected and dragged
 * into a new order. Rows are not stored: a row number is turned into a 1-based position in an
 * iterator, which GrabIterator makes for the current sort column when first needed and RebuildList
 * drops. Names are cached apart in m_names and refreshed when out of date. A reorder opens the
 * catalogue, turns the shown order into the custom order, shifts members within it and ends in
 * FinishChange, which commits or aborts in direct mode and reports an error.
 */
#include "dialogs/TNCatalogListData.h"

#include "dialogs/TNError.h"
#include "Plinth/Task.h"
#include "framework/CMacListCtrl.h"
#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBMemberNames.h"

#include <algorithm>
#include <vector>

using Vireo::DBCatalog;
using Vireo::DBError;
using Vireo::HBAbstractKey;

namespace {

// Set in the stored view-order byte when the list is descending; the lower bits hold the ordering,
// so ordering 2 shown descending is stored as 0x82.
constexpr uint8_t kDescendingBit = 0x80;

}

TNCatalogListData::TNCatalogListData(Vireo::DBCatalog*, CMacListCtrl* control) : TNCatalogMemberListData(control) {}

TNCatalogListData::~TNCatalogListData() = default;

void TNCatalogListData::SetCatalog(Vireo::DBCatalog* catalog)
{
    if (catalog == m_catalog)
        return;
    // The stored ordering is taken over only when the list had no catalogue before. Going from one
    // catalogue straight to another keeps the sort the user sees. Both setters are told not to
    // notify, since RebuildList below does the refresh.
    if (catalog && !m_catalog) {
        int16_t ordering = DBCatalog::kByCreation;
        bool ascending = true;
        catalog->GetStoredViewOrdering(ordering, ascending);
        SetSortSubItem(ordering, false);
        SetSortAscending(ascending, false);
    }
    m_catalog = catalog;
    m_names.reset();
    RebuildList();
}

void TNCatalogListData::OnCatalogChange(const Vireo::HBAbstractKey&)
{
    RebuildList();
}

// The pointer stays owned by this object and dies with the next ResetIterator or RebuildList, so
// callers fetch it anew after anything that may rebuild.
TNCatalogListData::Iterator* TNCatalogListData::GrabIterator() const
{
    // An iterator that lost its position is of no use while the catalogue still has members.
    // RebuildList drops it, and the next step makes a fresh one in the same call.
    if (m_iterator && !m_iterator->IsPositionValid() && m_catalog && m_catalog->GetMemberCount() > 0)
        const_cast<TNCatalogListData*>(this)->RebuildList();
    if (!m_iterator && m_catalog) {
        m_iterator = MakeIterator();
        // The list was counted when rebuilt; a change since shows here.
        if (m_iterator && m_iterator->GetNumberAccessible() != GetItemCount())
            const_cast<TNCatalogListData*>(this)->SetItemCount(m_iterator->GetNumberAccessible());
    }
    return m_iterator.get();
}

std::unique_ptr<TNCatalogListData::Iterator> TNCatalogListData::MakeIterator() const
{
    if (!m_catalog)
        return nullptr;
    return m_catalog->MakeIterator(int16_t(GetSortSubItem()));
}

void TNCatalogListData::ResetIterator()
{
    m_iterator.reset();
}

bool TNCatalogListData::RebuildList()
{
    // The members are read in their order when first asked for: a list
    // rebuilt again before that reads them once.
    ResetIterator();
    if (m_catalog) {
        SetItemCount(m_catalog->GetMemberCount());
        // The count and the modification stamp are taken together, so that the stamp tells which
        // state of the catalogue the rows were counted from.
        m_modStamp = m_catalog->GetModCount();
    } else {
        SetItemCount(0);
    }
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
    return m_catalog != nullptr;
}

// Iterator positions run from 1 and are in ascending order, so a descending list is read from the
// far end. With 10 items, row 0 is position 1 when ascending and position 10 when descending, and
// row 9 is then position 1.
int TNCatalogListData::RowToIndex(int row) const
{
    return SortAscending() ? row + 1 : GetItemCount() - row;
}

// The inverse of RowToIndex: with 10 items shown descending, position 10 gives row 0 and position
// 1 gives row 9. Both depend on the item count being up to date.
int TNCatalogListData::IndexToRow(int index) const
{
    return SortAscending() ? index - 1 : GetItemCount() - index;
}

bool TNCatalogListData::GetItemKey(int row, Vireo::HBAbstractKey& key) const
{
    key = Vireo::KUnknown;
    // The iterator is fetched before the row is checked, because GrabIterator can correct the item
    // count that the check uses.
    Iterator* it = GrabIterator();
    if (!it || row < 0 || row >= GetItemCount())
        return false;
    key = it->GetIndexedMember(RowToIndex(row));
    return key != Vireo::KUnknown;
}

// Position 0 is the iterator's answer for a key it does not hold; it becomes row -1 here.
int TNCatalogListData::GetItemIndex(const Vireo::HBAbstractKey& key) const
{
    Iterator* it = GrabIterator();
    int index = it ? it->GetIndexByKey(key) : 0;
    return index == 0 ? -1 : IndexToRow(index);
}

// Returns true only when m_names can be used for the present catalogue. On a failed read the cache
// is dropped, so that GetNameText falls back to reading the single member and the next call starts
// afresh.
bool TNCatalogListData::UpdateNames() const
{
    if (!m_catalog || !Vireo::DBMemberNames::CanKeep(*m_catalog))
        return false;
    // A catalogue made anew in the place of the one the names are of.
    if (m_names && !m_names->IsOf(*m_catalog))
        m_names.reset();
    if (!m_names)
        m_names = std::make_unique<Vireo::DBMemberNames>(*m_catalog);
    else if (m_names->IsCurrent())
        return true;
    // Every member of the catalogue, whatever the order shown.
    Iterator* it = GrabIterator();
    std::vector<HBAbstractKey> members;
    if (it) {
        members.reserve(size_t(it->GetCount()));
        for (int32_t i = 1; i <= it->GetCount(); ++i)
            members.push_back(it->GetIndexedMember(i));
    }
    // Update gives back an error, so a true value here means that the names could not be read.
    if (!it || m_names->Update(members)) {
        m_names.reset();
        return false;
    }
    return true;
}

Vireo::unistring TNCatalogListData::GetNameText(const Vireo::HBAbstractKey& member) const
{
    if (UpdateNames())
        if (const Vireo::unistring* name = m_names->Find(member))
            return *name;
    return Vireo::DBCatalogMember(*m_catalog, member).GetName();
}

Vireo::unistring TNCatalogListData::GetItemText(int row, int column) const
{
    HBAbstractKey member;
    if (!GetItemKey(row, member))
        return {};
    switch (column) {
    case 0:
    case 2: return GetNameText(member);
    case 3: return GetTypeText(member);
    case 1000: return GetOptionsText(member);
    default: return GetPropertyText(member, column);
    }
}

int TNCatalogListData::GetItemImage(int, int column) const
{
    return column == 2 ? 0 : -2;
}

// The row is first added at the end. Without reposition that row is the answer; otherwise the
// rebuild lets the new member fall into its sorted place, and its row is looked up by key, which
// gives -1 if the iterator does not hold it.
int TNCatalogListData::AddItem(const Vireo::HBAbstractKey& key, bool reposition)
{
    int row = InsertItem(GetItemCount(), -2, {}, true);
    if (row < 0 || !reposition)
        return row;
    RebuildList();
    return GetItemIndex(key);
}

void TNCatalogListData::SelectItemKeys(const KeyList& keys)
{
    Iterator* it = GrabIterator();
    bool found = false;
    for (const Vireo::HBSerialKey<7>& key : keys) {
        int index = it ? it->GetIndexByKey(key) : 0;
        if (index == 0)
            continue;
        // The third argument is false for the first key found and true for the later ones. Keys
        // that are not in the list are passed over and do not count as the first.
        for (CMacListCtrl* control : GetListCtrls())
            control->SelectItem(IndexToRow(index), true, found, 1);
        found = true;
    }
    // When none of the keys is in the list, the old selection is cleared rather than left on
    // unrelated rows.
    if (!found && GetItemCount() > 0)
        for (CMacListCtrl* control : GetListCtrls())
            control->SelectNone();
}

void TNCatalogListData::GetSelectedItemKeys(KeyList& keys, bool, bool, Vireo::Task* task) const
{
    keys.clear();
    if (GetListCtrls().empty())
        return;
    // The rows are read from the first control only, although SelectItemKeys sets the selection in
    // all of them.
    const CMacListCtrl* control = GetListCtrls().front();
    for (long row = control->GetNextSelection(-1); row >= 0; row = control->GetNextSelection(row)) {
        HBAbstractKey key;
        if (GetItemKey(int(row), key))
            keys.emplace_back(key);
        // A task that refuses to go on leaves an empty list, so a caller never works on half of
        // the selection.
        if (task && !task->Step(int64_t(keys.size()))) {
            keys.clear();
            return;
        }
    }
}

void TNCatalogListData::GetCheckedItemKeys(KeyList& keys) const
{
    keys.clear();
    for (int row = 0; row < GetItemCount(); ++row) {
        HBAbstractKey key;
        if (GetCheck(row, 0) && GetItemKey(row, key))
            keys.emplace_back(key);
    }
}

bool TNCatalogListData::Sort(int column, signed char ascending, signed char notify)
{
    if (column < DBCatalog::kByCreation || column > DBCatalog::kByModified)
        return false;
    // The old sort is remembered because RebuildList and the iterator made later read the sort
    // settings, which therefore have to be changed first. They are put back when there is no
    // catalogue to rebuild from.
    const int oldColumn = GetSortSubItem();
    const bool oldAscending = SortAscending();
    SetSortSubItem(column, notify);
    SetSortAscending(ascending, notify);
    if (RebuildList())
        return true;
    SetSortSubItem(oldColumn, false);
    SetSortAscending(oldAscending, false);
    return false;
}

DBError TNCatalogListData::StoreViewOrder(uint8_t value)
{
    // An unchanged byte is not written again: a write counts as a change
    // of the catalogue and would rebuild the list.
    uint8_t stored = 0;
    // A false result from the read means success, so the write is skipped only when the stored
    // byte was read and is equal.
    if (!m_catalog->GetMemberDataSwapped(Vireo::KLastViewOrdering, stored) && stored == value)
        return {};
    return m_catalog->SetMemberDataSwapped(Vireo::KLastViewOrdering, value);
}

// The common end of a change. In direct mode the work is committed here, or aborted on an error,
// and a failed commit is reported like any other error. Outside direct mode nothing is committed,
// and the catalogue is left as it is for whoever opened it.
bool TNCatalogListData::FinishChange(DBError e)
{
    if (m_catalog->IsDirectMode()) {
        if (!e)
            e = m_catalog->Commit(false);
        else
            m_catalog->Abort();
    }
    if (!e)
        return true;
    TNError::HandleError(e);
    return false;
}

void TNCatalogListData::SaveViewOrder()
{
    if (!m_catalog)
        return;
    int16_t ordering = 0;
    bool ascending = true;
    m_catalog->GetStoredViewOrdering(ordering, ascending);
    if (ordering == GetSortSubItem() && ascending == SortAscending())
        return;
    if (m_catalog->Open(false))
        return;
    FinishChange(StoreViewOrder(uint8_t(GetSortSubItem() | (SortAscending() ? 0 : kDescendingBit))));
}

DBError TNCatalogListData::OpenForChanges()
{
    return m_catalog->IsOpen() ? DBError() : m_catalog->Open(false);
}

// Makes the order on screen the custom order, so that a drag starts from what the user sees. The
// catalogue must be open for changes, since the ordering and the view-order byte are both written.
DBError TNCatalogListData::SwitchToCustomOrder()
{
    if (GetSortSubItem() != DBCatalog::kByCustomOrder) {
        Iterator* shown = GrabIterator();
        if (!shown)
            return DBError(Vireo::DBErr::kMemberMissing);
        // The shown iterator is used up here, before ResetIterator destroys it. The flag tells of
        // a descending list; afterwards the list is set to ascending, in which row 0 is position
        // 1.
        if (DBError e = m_catalog->RebuildOrdering(*shown, !SortAscending()))
            return e;
        ResetIterator();
        SetSortSubItem(DBCatalog::kByCustomOrder, false);
        SetSortAscending(true, false);
    }
    return StoreViewOrder(DBCatalog::kByCustomOrder);
}

bool TNCatalogListData::MoveItem(int from, int to)
{
    if (!m_catalog || from < 0 || to < 0 || from >= GetItemCount() || to >= GetItemCount())
        return false;
    DBError e = OpenForChanges();
    if (!e)
        e = SwitchToCustomOrder();
    if (!e) {
        Iterator* it = GrabIterator();
        // Positions are worked out after the switch to custom order, which may have changed the
        // direction. In an ascending list, moving row 1 to row 4 gives source 2 and a shift of 5 -
        // 2 = 3.
        const int source = RowToIndex(from);
        e = it ? m_catalog->ShiftItemPosition(*it, source, RowToIndex(to) - source) : DBError(Vireo::DBErr::kMemberMissing);
    }
    if (!e && !m_catalog->IsDirectMode())
        XListDataSpec::MoveItem(from, to);
    return FinishChange(e);
}

bool TNCatalogListData::MoveSelectedItems(signed char after, int destRow, int* destInfo)
{
    KeyList keys, selected;
    // GetSelectedItemKeys above ignores its two flags, so both lists are the same unless a derived
    // class tells them apart.
    GetSelectedItemKeys(keys, true, false);
    GetSelectedItemKeys(selected, false, false);
    return MoveKeys(keys, selected, after != 0, destRow, destInfo);
}

bool TNCatalogListData::GetReorderDestInfo(bool, int row, int, Vireo::HBAbstractKey* key, int* indent) const
{
    if (key)
        GetItemKey(row, *key);
    if (indent)
        *indent = 0;
    return true;
}

bool TNCatalogListData::MoveKeys(const KeyList& keys, const KeyList& selected, bool after, int destRow,
    const int* destInfo)
{
    // The row of the only selected member, or -1 when several or none are selected.
    const int single = selected.size() == 1 ? GetItemIndex(selected.front()) : -1;
    HBAbstractKey destKey;
    GetItemKey(destRow, destKey);
    HBAbstractKey dropKey = destKey;
    if (destInfo)
        GetReorderDestInfo(after, destRow, *destInfo, &dropKey, nullptr);
    // An override of GetReorderDestInfo may name another member than the one in the drop row. The
    // row number then no longer tells where the members go, so the quick single-row moves are
    // ruled out.
    const bool redirected = dropKey != destKey;
    bool expanded = false;
    const bool container = !redirected && IsContainer(destRow, expanded);
    if (single >= 0 && keys.size() == 1 && !redirected && !container)
        return MoveItem(single, destRow);
    if (keys.empty())
        return true;
    if (!MoveKeys(keys, after, dropKey, false))
        return false;
    // The catalogue is known to exist here, because the other MoveKeys returns false without one.
    // Moving a single row is enough only when the row numbers still describe the result; otherwise
    // the rows are rebuilt and the selection is set again by key.
    if (single < 0 || redirected || container || m_catalog->IsDirectMode()) {
        RebuildList();
        SelectItemKeys(selected);
        NotifyDependents(kListRowMoved);
    } else {
        XListDataSpec::MoveItem(single, destRow);
    }
    return true;
}

bool TNCatalogListData::MoveKeys(const KeyList& keys, bool after, const Vireo::HBAbstractKey& dropKey, bool reselect)
{
    if (!m_catalog)
        return false;
    DBError e = OpenForChanges();
    if (!e)
        e = SwitchToCustomOrder();
    if (!e && after) {
        const int dropRow = GetItemIndex(dropKey);
        bool expanded = false;
        if (dropRow >= 0 && IsContainer(dropRow, expanded))
            ToggleContainer(dropRow);
    }
    // Each member goes next to the drop member, or next to the member placed
    // before it, so that the moved members end up together in their order.
    const HBAbstractKey* anchor = &dropKey;
    bool afterAnchor = after;
    // The custom order read once and kept as each move changes it.
    std::vector<HBAbstractKey> order;
    if (!e) {
        const auto custom = m_catalog->MakeIterator(DBCatalog::kByCustomOrder);
        order.reserve(size_t(custom->GetCount()));
        for (HBAbstractKey k; custom->Next(k);)
            order.push_back(k);
    }
    // Gives the 1-based place in the custom order, or 0 for a member that is not in it.
    const auto placeOf = [&](const HBAbstractKey& k) {
        const auto at = std::find(order.begin(), order.end(), k);
        return at == order.end() ? 0 : int32_t(at - order.begin() + 1);
    };
    for (const Vireo::HBSerialKey<7>& key : keys) {
        if (e)
            break;
        // The drop member stays where it is even when it is among those moved, since the others
        // are placed against it.
        if (key == dropKey)
            continue;
        const int32_t place = placeOf(*anchor);
        const int32_t from = placeOf(key);
        // Without a place for the anchor there is no target, so the move ends in an error. A moved
        // key that has no place is merely skipped and does not become the anchor.
        if (place == 0)
            e = DBError(Vireo::DBErr::kMemberMissing);
        if (e || from == 0)
            continue;
        // Taking out a member that lies before the anchor pulls the anchor down by one. In A B C
        // D, moving A after C gives target 3 and B C A D, while moving D after A gives target 2
        // and A D B C. Moving A before C gives target 2 and B A C D.
        const int32_t target = afterAnchor ? (from < place ? place : place + 1) : (from < place ? place - 1 : place);
        e = m_catalog->ShiftItemPosition(from, target - from);
        if (!e && target != from) {
            // The same move is made in the local copy, so that later keys find their true places
            // without reading the catalogue again.
            const HBAbstractKey moved = order[size_t(from - 1)];
            order.erase(order.begin() + (from - 1));
            order.insert(order.begin() + (std::clamp<int32_t>(target, 1, int32_t(order.size()) + 1) - 1), moved);
        }
        // From now on members follow the one just placed: A and B dropped after D in A B C D E
        // give first B C D A E, then C D A B E.
        anchor = &key;
        afterAnchor = true;
    }
    if (!e && reselect) {
        if (!m_catalog->IsDirectMode())
            RebuildList();
        SelectItemKeys(keys);
    }
    return FinishChange(e);
}
