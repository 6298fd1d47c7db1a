/*
 * Supplies the rows of a custom menu list: m_keys holds the catalogue keys in display order, and
 * row numbers, texts and selections are translated through it. RebuildList refills and sorts that
 * vector, so a row number is good only until the next rebuild, while a key carries over. Sort
 * either changes the order through RebuildList or, for the options column, switches what that
 * column shows.
 */
#include "app/TNCustomMenuListData.h"

#include "app/MenuState.h"
#include "app/TNCustomMenusDirector.h"
#include "framework/CMacListCtrl.h"

#include "Plinth/International.h"
#include "Trellis/TNCustomMenuCatalog.h"

#include <algorithm>

namespace {

constexpr int kNameColumn = 2, kTitleColumn = 5, kOptionsColumn = 1000;

}

TNCustomMenuListData::TNCustomMenuListData(const Vireo::TNCustomMenuCatalog& catalog, const UsedByMap* usedBy)
    : m_catalog(catalog), m_usedBy(usedBy)
{
    SetSortSubItem(kNameColumn, 1);
    RebuildList();
}

bool TNCustomMenuListData::IsLocked(const Vireo::TNCustomMenuCatalog& catalog, uint32_t key)
{
    // A key missing from the catalogue, or a menu whose baseMenuID is 0, counts as unlocked.
    const Vireo::TNCustomMenu* menu = catalog.GetMenu(key);
    return menu && menu->baseMenuID != 0 && TNCustomMenusDirector::IsMenuLocked(menu->baseMenuID);
}

void TNCustomMenuListData::RebuildList()
{
    // Read before m_keys is cleared, since selected rows are turned into keys through the old
    // order.
    const std::vector<uint32_t> selected = GetSelectedKeys();
    m_keys.clear();
    for (const auto& [key, menu] : m_catalog.Menus())
        if (!m_hideLocked || !IsLocked(m_catalog, key))
            m_keys.push_back(key);
    const int column = GetSortSubItem() == kTitleColumn ? kTitleColumn : kNameColumn;
    const Vireo::Locale locale;
    // Equal texts keep catalogue order when ascending; the reversal below flips them too, so A(3),
    // A(5), B(7) becomes B(7), A(5), A(3).
    std::stable_sort(m_keys.begin(), m_keys.end(), [&](uint32_t a, uint32_t b) {
        return Vireo::International::Compare(locale, TextOf(a, column), TextOf(b, column)) < 0;
    });
    if (!SortAscending())
        std::reverse(m_keys.begin(), m_keys.end());
    // Old row numbers may now stand for other menus, so the selection is dropped here and restored
    // by key below.
    for (CMacListCtrl* list : GetListCtrls())
        list->SelectNone();
    SetItemCount(int(m_keys.size()));
    SelectKeys(selected);
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}

uint32_t TNCustomMenuListData::GetItemKey(int row) const
{
    return row >= 0 && size_t(row) < m_keys.size() ? m_keys[size_t(row)] : 0;
}

int TNCustomMenuListData::GetItemIndex(uint32_t key) const
{
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    return it == m_keys.end() ? -1 : int(it - m_keys.begin());
}

Vireo::unistring TNCustomMenuListData::GetItemText(int row, int column) const
{
    return TextOf(GetItemKey(row), column);
}

Vireo::unistring TNCustomMenuListData::TextOf(uint32_t key, int column) const
{
    const Vireo::TNCustomMenu* menu = m_catalog.GetMenu(key);
    if (!menu)
        return {};
    switch (column) {
    case kNameColumn: return menu->name;
    case kTitleColumn: {
        Vireo::unistring title = TNCustomMenusDirector::GetMenuTitle(*menu);
        MENU::StripTabAmpersand(title, true, true);
        return title;
    }
    // Shows the comment or the used-by text, depending on m_showComments; a null map or a key
    // without an entry gives empty text.
    case kOptionsColumn: {
        if (m_showComments)
            return menu->comment;
        if (!m_usedBy)
            return {};
        const auto it = m_usedBy->find(key);
        return it == m_usedBy->end() ? Vireo::unistring() : it->second;
    }
    default: return {};
    }
}

bool TNCustomMenuListData::Sort(int column, signed char ascending, signed char redraw)
{
    if (column == kOptionsColumn) {
        m_showComments = !m_showComments;
        RedrawAllItems();
        return false;
    }
    if (column != kNameColumn && column != kTitleColumn)
        return false;
    SetSortSubItem(column, 1);
    SetSortAscending(ascending, 1);
    RebuildList();
    if (redraw)
        RedrawAllItems();
    return true;
}

std::vector<uint32_t> TNCustomMenuListData::GetSelectedKeys() const
{
    std::vector<uint32_t> keys;
    if (GetListCtrls().empty())
        return keys;
    // The first list alone is asked; SelectKeys then applies its selection to every list.
    const CMacListCtrl* list = GetListCtrls().front();
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        if (size_t(row) < m_keys.size())
            keys.push_back(m_keys[size_t(row)]);
    return keys;
}

void TNCustomMenuListData::SelectKeys(const std::vector<uint32_t>& keys)
{
    for (CMacListCtrl* list : GetListCtrls()) {
        bool first = true;
        for (uint32_t key : keys)
            if (const int row = GetItemIndex(key); row >= 0) {
                // The flag is cleared only once a key has a row, so a key hidden by the filter
                // does not use up the 0 passed for the first selection.
                list->SelectItem(row, 1, first ? 0 : 1, 1);
                first = false;
            }
    }
}
