#include "RapidApp/ListBox.h"

#include <algorithm>

namespace RapidApp {

void ListBox::SetColumnCount(int count)
{
    m_columnCount = std::max(count, 1);
    for (auto& row : m_rows)
        row.resize(static_cast<size_t>(m_columnCount));
}

void ListBox::AddRow(std::string firstCell)
{
    std::vector<std::string> row(static_cast<size_t>(m_columnCount));
    row[0] = std::move(firstCell);
    m_rows.push_back(std::move(row));
}

std::string ListBox::Cell(int row, int column) const
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= m_columnCount)
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void ListBox::SetCell(int row, int column, std::string text)
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= m_columnCount)
        return;
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
}

void ListBox::SortByColumn(int column)
{
    if (column < 0 || column >= m_columnCount)
        return;
    auto c = static_cast<size_t>(column);
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [c](const auto& a, const auto& b) { return a[c] < b[c]; });
}

}
