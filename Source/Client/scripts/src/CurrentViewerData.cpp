/*
 * Holds the rows of the current values in three groups and presents them as one continuous list.
 * Both EntryAt overloads turn a row number into a group and an index, and the text, selection and
 * delete methods go through them. Rows outside the list yield null there, which callers turn into
 * empty text, an unselected state or no action.
 */
#include "scripts/CurrentViewerData.h"

#include "scripts/ScriptRuntime.h"
#include "Trellis/TNWindowModel.h"

namespace {

// Group 2 is shown ahead of group 1, so a row number can't be mapped by group number alone.
constexpr size_t kShownOrder[] = { 0, 2, 1 };

}

int CurrentViewerData::GetRowCount() const
{
    return int(m_groups[0].size() + m_groups[1].size() + m_groups[2].size());
}

// Subtracts the size of each group passed until the rest fits. With sizes 2, 1 and 3, row 4 leaves
// 2 after group 0 and is index 2 of group 2; row 5 is index 0 of group 1.
CurrentViewerData::Entry* CurrentViewerData::EntryAt(int row, size_t& group, size_t& index)
{
    if (row < 0)
        return nullptr;
    size_t rest = size_t(row);
    for (size_t g : kShownOrder) {
        if (rest < m_groups[g].size()) {
            group = g;
            index = rest;
            return &m_groups[g][rest];
        }
        rest -= m_groups[g].size();
    }
    return nullptr;
}

const CurrentViewerData::Entry* CurrentViewerData::EntryAt(int row) const
{
    size_t group = 0, index = 0;
    return const_cast<CurrentViewerData*>(this)->EntryAt(row, group, index);
}

bool CurrentViewerData::GetItemSelected(int row) const
{
    const Entry* entry = EntryAt(row);
    return entry && entry->selected;
}

void CurrentViewerData::SetItemSelected(int row, bool selected)
{
    size_t group = 0, index = 0;
    if (Entry* entry = EntryAt(row, group, index))
        entry->selected = selected;
}

// A running or paused script's window decides whose file counts; otherwise it is the data viewer's
// window, and null without one.
Vireo::TNFileUser* CurrentViewerData::GetFileUser() const
{
    if (m_runtime.IsScriptRunning() || m_runtime.IsScriptPaused())
        if (const Vireo::ScriptStackElement* element = m_runtime.GetCurrentElement(); element && element->window)
            return &element->window->GetFileUser();
    if (Vireo::TNWindowModel* window = m_runtime.GetDataViewerWindow())
        return &window->GetFileUser();
    return nullptr;
}

Vireo::unistring CurrentViewerData::GetItemText(int row, int column) const
{
    const Entry* entry = EntryAt(row);
    if (!entry)
        return {};
    switch (column) {
    case 0:
    case kColumnName:
        return entry->name;
    case kColumnValue:
        return entry->value;
    case kColumnKind:
        return entry->kind;
    default:
        return {};
    }
}

bool CurrentViewerData::DeleteItem(int row, int count)
{
    // Goes from the last row to the first, so the rows still to be deleted keep their numbers.
    for (int i = count - 1; i >= 0; --i) {
        size_t group = 0, index = 0;
        if (EntryAt(row + i, group, index))
            m_groups[group].erase(m_groups[group].begin() + std::ptrdiff_t(index));
    }
    return ViewerListDataSpec::DeleteItem(row, count);
}

bool CurrentViewerData::DeleteAllItems()
{
    for (auto& group : m_groups)
        group.clear();
    return ViewerListDataSpec::DeleteAllItems();
}
