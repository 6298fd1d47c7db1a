/*
 * Selection and scrolling helpers for an outline view, which change the view only where its
 * selection or visible rows call for it.
 */
#include "scripts/TNScriptingExtensions.h"

#include "AppKit/NSTableView.h"

#include <limits>

namespace {

constexpr NSInteger kNotFound = std::numeric_limits<NSInteger>::max();

}

bool TNScriptingSelectRow(NSOutlineView& view, NSInteger row)
{
    // kNotFound becomes the empty set, so it asks for no selection at all.
    const NSIndexSet wanted = row == kNotFound ? NSIndexSet {} : NSIndexSet { row };
    // True is returned only if the selection changed.
    if (view.selectedRowIndexes() == wanted)
        return false;
    if (wanted.empty())
        view.deselectAll();
    else
        view.selectRowIndexes(wanted, false);
    return true;
}

bool TNScriptingSetSelectionToRowIfRowNotCurrentlyInSelection(NSOutlineView& view, NSInteger row)
{
    // A row already inside a multiple selection leaves that whole selection alone.
    if (view.isRowSelected(row))
        return false;
    TNScriptingSelectRow(view, row);
    return true;
}

void TNScriptingScrollToSelection(NSOutlineView& view)
{
    const NSIndexSet& selection = view.selectedRowIndexes();
    if (selection.empty())
        return;
    const CGRect visible = view.visibleRect();
    const double height = view.rowHeight();
    const NSInteger firstVisible = NSInteger(visible.origin.y / height);
    // With origin 40, height 100 and rows of 20, the first row is 2 and the last is 140 / 20 - 1 =
    // 6.
    const NSInteger lastVisible = NSInteger((visible.origin.y + visible.size.height) / height) - 1;
    // Edge rows scroll too, as they may be partly hidden.
    if (*selection.begin() <= firstVisible)
        view.scrollRowToVisible(*selection.begin());
    else if (*selection.rbegin() >= lastVisible)
        view.scrollRowToVisible(*selection.rbegin());
}
