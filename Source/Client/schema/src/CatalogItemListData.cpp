/*
 * Feeds a list control with the members of a catalog, held as a vector of keys, plus one extra row
 * at the end that shows default text. The vector is not reversed for a descending view; GetItemKey
 * mirrors the row number instead. A change to the catalog rebuilds the list. Because rows move on
 * a rebuild or a sort, the selection is saved as keys beforehand and restored from them
 * afterwards.
 */
#include "schema/CatalogItemListData.h"
#include "framework/CatalogChangeBroadcaster.h"

#include "framework/CMacListCtrl.h"

#include "Plinth/International.h"
#include "Stratum/DBCatalog.h"

#include <algorithm>
#include <stdexcept>

CatalogItemListData::CatalogItemListData(CMacListCtrl* control, std::string locale)
    : XListDataSpec(control), m_locale(std::move(locale))
{
    CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
}

// Removed here so that the broadcaster does not call a destroyed listener.
CatalogItemListData::~CatalogItemListData() { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }

CatalogItemListData::KeyList CatalogItemListData::KeysOf(const Vireo::DBCatalog& catalog)
{
    int16_t ordering = Vireo::DBCatalog::kByCreation;
    bool ascending = true;
    catalog.GetStoredViewOrdering(ordering, ascending);
    KeyList keys;
    keys.reserve(size_t(catalog.GetMemberCount(false)));
    auto it = catalog.MakeIterator(ordering);
    for (Vireo::HBAbstractKey key; it->Next(key);)
        keys.push_back(key);
    return keys;
}

void CatalogItemListData::RebuildList()
{
    const KeyList selected = SaveSelection();
    m_keys = MakeIterator();
    SetItemCount(GetMemberCount() + 1);
    RestoreSelection(selected);
    RedrawAllItems();
}

const Vireo::HBAbstractKey& CatalogItemListData::GetItemKey(int row) const
{
    const int n = GetMemberCount();
    // With 5 members in descending order, row 0 reads m_keys[4]. The extra row, numbered n, falls
    // outside in both directions and would throw, so GetItemText and SaveSelection test for it
    // first.
    const int index = SortAscending() ? row : n - 1 - row;
    if (index < 0 || index >= n)
        throw std::out_of_range("CatalogItemListData::GetItemKey");
    return m_keys[size_t(index)];
}

Vireo::unistring CatalogItemListData::GetItemText(int row, int column) const
{
    if (row >= 0 && row < GetMemberCount())
        return GetTextWithKey(GetItemKey(row), column);
    return GetDefaultText(column);
}

std::vector<int> CatalogItemListData::GetSelectedRows() const
{
    std::vector<int> rows;
    if (GetListCtrls().empty())
        return rows;
    const CMacListCtrl* list = GetListCtrls().front();
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        rows.push_back(int(row));
    return rows;
}

bool CatalogItemListData::IsRowSelected(int row) const
{
    return !GetListCtrls().empty() && GetListCtrls().front()->IsItemSelected(row);
}

CatalogItemListData::KeyList CatalogItemListData::SaveSelection() const
{
    KeyList keys;
    // KNull stands for the extra row, which has no key; RestoreSelection turns it back into row n.
    for (int row : GetSelectedRows())
        keys.push_back(row < GetMemberCount() ? GetItemKey(row) : Vireo::KNull);
    return keys;
}

// Keys that are gone from m_keys are dropped. An empty list returns before SelectNone and leaves
// the control's selection as it is.
void CatalogItemListData::RestoreSelection(const KeyList& keys)
{
    if (GetListCtrls().empty() || keys.empty())
        return;
    CMacListCtrl* list = GetListCtrls().front();
    list->SelectNone();
    const int n = GetMemberCount();
    for (const Vireo::HBAbstractKey& key : keys) {
        const auto it = std::find(m_keys.begin(), m_keys.end(), key);
        if (it != m_keys.end()) {
            const int index = int(it - m_keys.begin());
            list->SelectItem(SortAscending() ? index : n - 1 - index, 1, 1, 1);
        } else if (key == Vireo::KNull) {
            list->SelectItem(n, 1, 1, 1);
        }
    }
}

bool CatalogItemListData::Less::operator()(const Vireo::HBAbstractKey& a, const Vireo::HBAbstractKey& b) const
{
    if (a == b)
        return false;
    const Vireo::unistring ta = list.GetTextWithKey(a, column), tb = list.GetTextWithKey(b, column);
    // Equal texts must compare false both ways for std::stable_sort, which then keeps their
    // earlier order.
    if (ta == tb)
        return false;
    return Vireo::International::Compare(Vireo::Locale(list.m_locale), ta, tb) < 0;
}

bool CatalogItemListData::Sort(int column, signed char ascending, signed char notify)
{
    // Must come before the sort and SetSortAscending, since rows are turned into keys with the old
    // order and direction.
    const KeyList selected = SaveSelection();
    std::stable_sort(m_keys.begin(), m_keys.end(), Less { *this, column });
    SetSortAscending(ascending, notify);
    SetSortSubItem(column, notify);
    RestoreSelection(selected);
    RedrawAllItems();
    return true;
}

void CatalogItemListData::OnCatalogChange(const Vireo::TNFileUser&, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey&)
{
    if (IsCatalog(catalog))
        RebuildList();
}
