/*
 * Keeps a list of sort fields in which each row has a matching entry in m_levels holding its
 * order, value list and summary field. Edits change m_levels and the base list at the same index,
 * then WriteBack rebuilds m_spec from the levels. Column 0 shows the field's name and column 1
 * only an icon for the order.
 */
#include "dialogs/TNSortFieldListData.h"

#include <algorithm>

TNSortFieldListData::TNSortFieldListData(
    Vireo::TNFileUser* file, CMacListCtrl* control, Vireo::DBSortSpec& spec, uint64_t contextAlias)
    : TNUserFieldListData(file, control, contextAlias), m_spec(spec)
{
    for (const Vireo::DBSortSpec::Entry& level : spec.GetEntries())
        InsertLevel(GetNumElements(), { level.alias ? level.alias : contextAlias, level.field, 1 }, level);
}

int TNSortFieldListData::GetItemImage(int row, int column) const
{
    if (row < 0 || row >= GetNumElements())
        return -2;
    if (column == 0)
        return 0;
    return column == 1 ? GetSortIcon(row) : -2;
}

Vireo::unistring TNSortFieldListData::GetItemText(int row, int column) const
{
    return column == 0 ? TNUserFieldListData::GetItemText(row, column) : Vireo::unistring();
}

// Icons run in two sets of three, plain and then summary: an ascending level gives kAscending + 1,
// the same level with a summary field kAscending + 4.
int TNSortFieldListData::GetSortIcon(int row) const
{
    if (row < 0)
        return 1;
    uint64_t list = 0;
    const bool bySummary = row < GetNumElements() && m_levels[size_t(row)].summaryField != 0;
    return GetSortOrderInfo(row, list) + (bySummary ? 3 : 0) + 1;
}

int TNSortFieldListData::GetSortOrderInfo(int row, uint64_t& valueList) const
{
    valueList = 0;
    if (row < 0 || row >= GetNumElements())
        return kAscending;
    const Vireo::DBSortSpec::Entry& level = m_levels[size_t(row)];
    // A level marked kByValueList without a list falls through and reports kAscending, so kCustom
    // comes with a nonzero valueList.
    if (level.order == Vireo::DBSortSpec::kByValueList && level.valueList) {
        valueList = level.valueList;
        return kCustom;
    }
    return level.order == Vireo::DBSortSpec::kDescending ? kDescending : kAscending;
}

void TNSortFieldListData::ChangeSortOrder(int row, int order, uint64_t valueList)
{
    if (row < 0 || row >= GetNumElements())
        return;
    Vireo::DBSortSpec::Entry& level = m_levels[size_t(row)];
    // Cleared first so that leaving custom order drops the old list. kCustom with a valueList of 0
    // ends up ascending.
    level.valueList = 0;
    level.order = order == kDescending ? Vireo::DBSortSpec::kDescending : Vireo::DBSortSpec::kAscending;
    if (order == kCustom && valueList) {
        level.order = Vireo::DBSortSpec::kByValueList;
        level.valueList = valueList;
    }
    WriteBack();
    RedrawItems(row, row);
}

bool TNSortFieldListData::IsDuplicateFieldItem(const Vireo::DBFieldSpec& spec, int& position) const
{
    position = -1;
    for (int row = 0; row < GetNumElements(); ++row) {
        Vireo::DBFieldSpec shown;
        if (GetItem(row, shown) && shown == spec) {
            position = row;
            return true;
        }
    }
    return false;
}

int TNSortFieldListData::InsertItemKey(int position, const Vireo::DBFieldSpec& spec)
{
    return InsertLevel(position, spec, Vireo::DBSortSpec::Entry(spec.field));
}

int TNSortFieldListData::InsertLevel(int position, const Vireo::DBFieldSpec& spec, const Vireo::DBSortSpec::Entry& level)
{
    position = std::clamp(position, 0, GetNumElements());
    // The level goes in before the base adds the row, because the icon lookups test a row against
    // GetNumElements and then index m_levels.
    m_levels.insert(m_levels.begin() + position, level);
    m_levels[size_t(position)].field = spec.field;
    // Fields of the context table are stored with alias 0; the constructor turns 0 back into
    // contextAlias.
    m_levels[size_t(position)].alias = spec.alias == GetContextAlias() ? 0 : spec.alias;
    const int row = TNUserFieldListData::InsertItemKey(position, spec);
    WriteBack();
    return row;
}

void TNSortFieldListData::EraseEntries(int first, int count)
{
    m_levels.erase(m_levels.begin() + first, m_levels.begin() + first + count);
    TNUserFieldListData::EraseEntries(first, count);
    WriteBack();
}

bool TNSortFieldListData::MoveItem(int from, int to)
{
    if (from < 0 || from >= GetNumElements())
        return false;
    // Here to is the row's final index, so in three rows a target of 5 becomes 2.
    to = std::clamp(to, 0, GetNumElements() - 1);
    // The base moves first; if it refuses, the levels stay in step.
    if (!TNUserFieldListData::MoveItem(from, to))
        return false;
    Vireo::DBSortSpec::Entry moved = m_levels[size_t(from)];
    m_levels.erase(m_levels.begin() + from);
    m_levels.insert(m_levels.begin() + to, moved);
    WriteBack();
    return true;
}

bool TNSortFieldListData::DeleteAllItems()
{
    if (!TNUserFieldListData::DeleteAllItems())
        return false;
    m_levels.clear();
    WriteBack();
    return true;
}

void TNSortFieldListData::WriteBack()
{
    Vireo::DBSortSpec spec;
    spec.SetOptions(m_spec.GetOptions());
    for (const Vireo::DBSortSpec::Entry& level : m_levels)
        spec.AddEntry(level);
    m_spec = spec;
}
