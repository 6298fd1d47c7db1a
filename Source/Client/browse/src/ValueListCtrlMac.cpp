/*
 * Passes selection, focus and key presses on to the table inside a popup. While there is no popup
 * or no table, the queries answer false, 0 or -1 and the commands do nothing.
 */
#include "browse/ValueListCtrlMac.h"

#include "browse/CocoaPopupListControl.h"
#include "browse/TNValueListPopupWindowMac.h"

#include "framework/CMacKeyDownEvent.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

CocoaPopupListControl* ValueListCtrlMac::Table() const { return m_popup ? m_popup->GetTable() : nullptr; }

bool ValueListCtrlMac::IsItemSelected(long item) const { return Table() && Table()->isRowSelected(int(item)); }

int ValueListCtrlMac::GetSelectedCount() const { return Table() ? int(Table()->selectedRows().size()) : 0; }

// Finds the first selected row above the given one, so each answer can be passed in again. With
// rows 2 and 5 selected, -1 gives 2, 2 gives 5, and 5 gives -1.
long ValueListCtrlMac::GetNextSelection(long after) const
{
    if (!Table())
        return -1;
    const auto& rows = Table()->selectedRows();
    auto it = rows.upper_bound(int(after));
    return it == rows.end() ? -1 : *it;
}

void ValueListCtrlMac::SelectItem(long index, bool select, bool extend, long count)
{
    CocoaPopupListControl* table = Table();
    if (!table)
        return;
    // Without extend a new selection replaces the old one; deselecting leaves the other rows
    // alone.
    if (!extend && select)
        table->deselectAll();
    for (long row = index; row < index + count; ++row) {
        if (table->isSeparator(int(row)))
            continue;
        if (select)
            table->selectRow(int(row), true);
        else
            table->deselectRow(int(row));
    }
}

void ValueListCtrlMac::SelectNone()
{
    if (Table())
        Table()->deselectAll();
}

void ValueListCtrlMac::SetFocus()
{
    if (Table() && Table()->window())
        Table()->window()->makeFirstResponder(Table());
}

bool ValueListCtrlMac::HandleKeyboardEvent(const CMacKeyDownEvent& event)
{
    // Stops the event going round in circles if keyDown leads back here. Being static, the flag is
    // shared by all lists.
    static bool inside = false;
    void* native = nullptr;
    if (inside || !Table() || !event.GetCocoaEvent(&native) || !native)
        return false;
    inside = true;
    Table()->keyDown(*static_cast<NSEvent*>(native));
    inside = false;
    return true;
}
