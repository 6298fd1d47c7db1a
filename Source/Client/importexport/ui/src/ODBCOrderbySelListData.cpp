/*
 * Keeps a sort order for each row of a list in m_orders, parallel to the base class's rows, so
 * inserting and deleting must change both together.
 */
#include "importexport/ODBCOrderbySelListData.h"

int ODBCOrderbySelListData::InsertItem(int index, const Vireo::unistring& text, int16_t order)
{
    const int row = XListData::InsertItem(index, text, -2, {}, false);
    // The base class's returned row is used, not the requested index, so the order lands beside
    // its text.
    if (row >= 0)
        m_orders.insert(m_orders.begin() + std::min<size_t>(size_t(row), m_orders.size()), order);
    return row;
}

bool ODBCOrderbySelListData::DeleteItem(int row, int count)
{
    if (!XListData::DeleteItem(row, count))
        return false;
    // The end is clamped: deleting 4 rows from row 3 of 5 erases orders 3 and 4 only.
    if (row >= 0 && size_t(row) < m_orders.size())
        m_orders.erase(m_orders.begin() + row, m_orders.begin() + std::min<size_t>(m_orders.size(), size_t(row + count)));
    return true;
}

bool ODBCOrderbySelListData::DeleteAllItems()
{
    m_orders.clear();
    return XListData::DeleteAllItems();
}

int ODBCOrderbySelListData::GetItemImage(int row, int column) const
{
    if (column != 1)
        return -2;
    // The order doubles as the image index, so the image list must follow the order values.
    return int(GetOrder(row));
}

bool ODBCOrderbySelListData::HasItem(const Vireo::unistring& text) const
{
    for (int row = 0; row < GetItemCount(); ++row)
        if (Vireo::StringCaseCompare(GetItemText(row, 0).str(), text.str()) == 0)
            return true;
    return false;
}

int16_t ODBCOrderbySelListData::GetOrder(int row) const
{
    // A row out of range counts as ascending.
    return row >= 0 && size_t(row) < m_orders.size() ? m_orders[size_t(row)] : int16_t(kAscending);
}

void ODBCOrderbySelListData::SetOrder(int row, int16_t order)
{
    if (row >= 0 && size_t(row) < m_orders.size())
        m_orders[size_t(row)] = order;
}
