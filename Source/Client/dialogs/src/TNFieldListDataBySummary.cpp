/*
 * Extends a user field list so that a row can carry a by-field, whose name is appended to the
 * row's text. The by-fields sit in m_byFields, parallel to the base class's rows, so every
 * insertion, deletion and move here changes both. An empty spec marks a row without a by-field.
 */
#include "dialogs/TNFieldListDataBySummary.h"

#include "framework/XResString.h"

#include "Trellis/TNFileUser.h"

#include <algorithm>

namespace {

constexpr CMacListCtrlStyle kSummarisedStyle { 0x200, 0 };

}

Vireo::unistring TNFieldListDataBySummary::GetItemText(int row, int column) const
{
    Vireo::unistring text = TNUserFieldListData::GetItemText(row, column);
    if (row < 0 || size_t(row) >= m_byFields.size() || !IsKnown(m_byFields[size_t(row)]) || !m_file)
        return text;
    text += XGetResString(129, 862).str();
    text += m_byFields[size_t(row)].GetName(m_file->GetSchema(),
        Vireo::DBFieldSpec::kPlainNames | Vireo::DBFieldSpec::kUnqualifiedInContext, m_context).str();
    return text;
}

int TNFieldListDataBySummary::InsertItemKey(int position, const Vireo::DBFieldSpec& spec)
{
    position = std::clamp(position, 0, GetNumElements());
    m_byFields.insert(m_byFields.begin() + position, Vireo::DBFieldSpec {});
    return TNUserFieldListData::InsertItemKey(position, spec);
}

int TNFieldListDataBySummary::InsertSumItemKey(int position, const Vireo::DBFieldSpec& spec,
    const Vireo::DBFieldSpec& byField)
{
    position = std::clamp(position, 0, GetNumElements());
    // Calls the base version directly, as this class's InsertItemKey would add an empty by-field
    // too. The real one is stored only after success, so a refused row leaves m_byFields
    // unchanged.
    const int row = TNUserFieldListData::InsertItemKey(position, spec);
    if (row < 0)
        return row;
    m_byFields.insert(m_byFields.begin() + position, byField);
    SetItemStyle(row, IsKnown(byField) ? kSummarisedStyle : CMacListCtrlStyle {}, 1);
    return row;
}

void TNFieldListDataBySummary::EraseEntries(int first, int count)
{
    // The range must lie within m_byFields; nothing is checked here, and DeleteOneItem tests its
    // row first.
    m_byFields.erase(m_byFields.begin() + first, m_byFields.begin() + first + count);
    TNUserFieldListData::EraseEntries(first, count);
}

void TNFieldListDataBySummary::DeleteOneItem(int row)
{
    if (row >= 0 && row < GetNumElements())
        EraseEntries(row, 1);
}

bool TNFieldListDataBySummary::DeleteAllItems()
{
    m_byFields.clear();
    return TNUserFieldListData::DeleteAllItems();
}

bool TNFieldListDataBySummary::MoveItem(int from, int to)
{
    if (from < 0 || size_t(from) >= m_byFields.size() || from >= GetNumElements())
        return false;
    // The target is the index after removal: moving row 0 of {A, B, C} to 2 gives {B, C, A}.
    // Clamping to the last row keeps the insertion within the shortened vector.
    const int target = std::clamp(to, 0, GetNumElements() - 1);
    Vireo::DBFieldSpec byField = m_byFields[size_t(from)];
    m_byFields.erase(m_byFields.begin() + from);
    m_byFields.insert(m_byFields.begin() + target, byField);
    return TNUserFieldListData::MoveItem(from, target);
}
