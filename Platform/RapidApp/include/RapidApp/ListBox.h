#pragma once

#include "RapidApp/Control.h"

#include <string>
#include <vector>

namespace RapidApp {

// Rows of text cells under one column count; rows and columns count from 0.
class ListBox : public Control {
public:
    using Control::Control;

    int ColumnCount() const { return m_columnCount; }
    void SetColumnCount(int count);
    int ListCount() const { return static_cast<int>(m_rows.size()); }
    // Index of the row appended last, -1 when there is none.
    int LastIndex() const { return ListCount() - 1; }

    void DeleteAllRows() { m_rows.clear(); }
    void AddRow(std::string firstCell);
    // An empty text for a cell outside the grid.
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, std::string text);
    // Sorts the rows ascending by the UTF-8 bytes of one column; stable.
    void SortByColumn(int column);

private:
    int m_columnCount = 1;
    std::vector<std::vector<std::string>> m_rows;
};

}
