/*
 * Supplies the rows of a value list popup: the values from the iterator, followed by special rows
 * whose indexes are remembered as they are appended. Text and separator queries test for those
 * rows before they ask the iterator.
 */
#include "browse/TNValueDataListData.h"

#include "framework/XResString.h"

#include "Trellis/DBValueListIter.h"

namespace {

constexpr int16_t kOtherText = 68, kEditText = 891, kShowAllText = 892;

// Counts a row fetch so that the window is not destroyed under it.
class BusyScope {
public:
    explicit BusyScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~BusyScope() { --m_counter; }

private:
    int& m_counter;
};

}

TNValueDataListData::TNValueDataListData(std::unique_ptr<Vireo::DBValueListIter>* iter)
    : m_iter(iter)
{
}

int TNValueDataListData::AppendItem()
{
    // The count before the insertion is the index of the new last row, so the value rows must be
    // in place before special rows are added.
    const int row = GetItemCount();
    InsertItem(row, -1, CMacListCtrlStyle(), false);
    return row;
}

void TNValueDataListData::AddOtherItem() { m_otherItem = AppendItem(); }

void TNValueDataListData::AddEditItem()
{
    // A list that cannot be edited gets no edit row, even if the field asks for one.
    if (GetIter() && GetIter()->IsEditable())
        m_editItem = AppendItem();
}

void TNValueDataListData::AddShowAllItem() { m_showAllItem = AppendItem(); }

Vireo::unistring TNValueDataListData::GetItemText(int row, int column) const
{
    BusyScope busy(m_busy);
    if (column != 0)
        return {};
    if (row == m_otherItem)
        return XGetResString(129, kOtherText);
    if (row == m_editItem)
        return XGetResString(329, kEditText);
    if (row == m_showAllItem)
        return XGetResString(329, kShowAllText);
    Vireo::unistring shown;
    // A row the iterator cannot supply shows as empty text.
    if (row < 0 || !GetIter() || !GetIter()->GetShownText(size_t(row), shown))
        return {};
    return shown;
}

bool TNValueDataListData::IsItemSeparator(int row) const
{
    BusyScope busy(m_busy);
    if (row < 0 || row == m_otherItem || row == m_editItem || row == m_showAllItem || !GetIter())
        return false;
    // A value that is exactly one hyphen is drawn as a separator; "--" is an ordinary value.
    return GetIter()->GetValue(size_t(row), m_value) && m_value.GetAsText() == u"-";
}
