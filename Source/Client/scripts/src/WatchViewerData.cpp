/*
 * Keeps expressions and their values in two vectors matched by row, and answers cell queries from
 * them: column 0 the expression, column 1 its value. New expressions drop the old values, so
 * column 1 is blank until m_values is filled again. Deletions trim both vectors before the base
 * class handles them.
 */
#include "scripts/WatchViewerData.h"

#include "scripts/ScriptRuntime.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

void WatchViewerData::SetExpressions(std::vector<Vireo::unistring> expressions)
{
    m_expressions = std::move(expressions);
    m_values.clear();
    SetItemCount(int(m_expressions.size()));
}

bool WatchViewerData::GetName(int row, Vireo::unistring& out, bool forDisplay) const
{
    if (row < 0 || size_t(row) >= m_expressions.size())
        return true;
    out = m_expressions[size_t(row)];
    // Only the copy in out is altered; the stored expression keeps its returns and tabs.
    if (forDisplay)
        std::replace_if(out.str().begin(), out.str().end(), [](char16_t c) { return c == u'\r' || c == u'\t'; }, u' ');
    return true;
}

Vireo::TNFileUser* WatchViewerData::GetFileUser() const
{
    Vireo::TNWindowModel* window = m_runtime.GetDataViewerWindow();
    return window ? &window->GetFileUser() : nullptr;
}

Vireo::unistring WatchViewerData::GetItemText(int row, int column) const
{
    Vireo::unistring text;
    if (column == 0)
        GetName(row, text, true);
    else if (column == 1 && row >= 0 && size_t(row) < m_values.size())
        text = m_values[size_t(row)];
    return text;
}

bool WatchViewerData::DeleteItem(int row, int count)
{
    // Each vector is checked against its own size, as m_values may be shorter. The end is clamped:
    // row 3, count 5 of 6 rows erases rows 3 to 5.
    for (std::vector<Vireo::unistring>* rows : { &m_expressions, &m_values })
        if (row >= 0 && count > 0 && size_t(row) < rows->size())
            rows->erase(rows->begin() + row,
                rows->begin() + std::min<std::ptrdiff_t>(row + count, std::ptrdiff_t(rows->size())));
    return ViewerListDataSpec::DeleteItem(row, count);
}

bool WatchViewerData::DeleteAllItems()
{
    m_expressions.clear();
    m_values.clear();
    return ViewerListDataSpec::DeleteAllItems();
}
