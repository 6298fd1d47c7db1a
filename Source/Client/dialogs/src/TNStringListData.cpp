/*
 * Stores a list's row texts and disabled flags in two vectors that stay index for index with the
 * rows of XListDataSpec. Each insert, delete and move changes both vectors and then the base.
 */
#include "dialogs/TNStringListData.h"

#include <algorithm>

int TNStringListData::InsertItem(int row, const Vireo::unistring& text, signed char select)
{
    // Out-of-range rows are pulled to an end: row 9 in a list of 4 appends at 4.
    row = std::clamp(row, 0, int(m_texts.size()));
    m_texts.insert(m_texts.begin() + row, text);
    m_disabled.insert(m_disabled.begin() + row, false);
    // The base gets no text, since GetItemText supplies it from m_texts.
    return XListDataSpec::InsertItem(row, -2, {}, select);
}

bool TNStringListData::DeleteItem(int row, int count)
{
    if (row < 0 || count <= 0 || size_t(row) >= m_texts.size())
        return false;
    // Limits the count to the rows left: with 5 rows, row 3 and count 10 give last = 5, so two
    // rows go.
    const int last = std::min(int(m_texts.size()), row + count);
    m_texts.erase(m_texts.begin() + row, m_texts.begin() + last);
    m_disabled.erase(m_disabled.begin() + row, m_disabled.begin() + last);
    return XListDataSpec::DeleteItem(row, last - row);
}

bool TNStringListData::DeleteAllItems()
{
    m_texts.clear();
    m_disabled.clear();
    return XListDataSpec::DeleteAllItems();
}

Vireo::unistring TNStringListData::GetItemText(int row, int column) const
{
    if (column != 0 || row < 0 || size_t(row) >= m_texts.size())
        return {};
    return m_texts[size_t(row)];
}

bool TNStringListData::SetItemText(int row, int column, const Vireo::unistring& text)
{
    if (column != 0 || row < 0 || size_t(row) >= m_texts.size())
        return false;
    m_texts[size_t(row)] = text;
    RedrawItems(row, row);
    return true;
}

bool TNStringListData::MoveItem(int from, int to)
{
    const int n = int(m_texts.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return false;
    Vireo::unistring text = std::move(m_texts[size_t(from)]);
    m_texts.erase(m_texts.begin() + from);
    // Here to is the index after removal: moving 0 to 2 in A, B, C gives B, C, A.
    m_texts.insert(m_texts.begin() + to, std::move(text));
    const bool disabled = m_disabled[size_t(from)];
    m_disabled.erase(m_disabled.begin() + from);
    m_disabled.insert(m_disabled.begin() + to, disabled);
    return XListDataSpec::MoveItem(from, to);
}

void TNStringListData::EnableItem(int row, bool enable)
{
    if (row < 0 || size_t(row) >= m_disabled.size())
        return;
    m_disabled[size_t(row)] = !enable;
    RedrawItems(row, row);
}

bool TNStringListData::IsItemEnabled(int row) const
{
    // Rows out of range count as enabled.
    return row < 0 || size_t(row) >= m_disabled.size() || !m_disabled[size_t(row)];
}
