/*
 * Finds, selects and counts the outline rows that can't be expanded, asking the data source about
 * each row's item.
 */
#include "cocoa/TNOutlineViewExtensions.h"

namespace {

bool IsLeaf(NSOutlineView& outline, NSInteger row)
{
    NSOutlineViewDataSource* source = outline.outlineDataSource();
    // Without a data source each row counts as a leaf, which is why the count below can return
    // numberOfRows directly.
    return !source || !source->outlineViewIsItemExpandable(outline, outline.itemAtRow(row));
}

}

NSInteger TNOutlineIndexOfFirstLeafRow(NSOutlineView& outline)
{
    for (NSInteger row = 0; row < outline.numberOfRows(); ++row)
        if (IsLeaf(outline, row))
            return row;
    return -1;
}

bool TNOutlineSelectFirstLeafRow(NSOutlineView& outline)
{
    const NSInteger row = TNOutlineIndexOfFirstLeafRow(outline);
    // With no leaf the current selection stays untouched.
    if (row < 0)
        return false;
    outline.selectRowIndexes({ row }, false);
    return true;
}

NSInteger TNOutlineNumberOfVisibleLeaves(NSOutlineView& outline)
{
    if (!outline.outlineDataSource())
        return outline.numberOfRows();
    NSInteger leaves = 0;
    for (NSInteger row = 0; row < outline.numberOfRows(); ++row)
        leaves += IsLeaf(outline, row) ? 1 : 0;
    return leaves;
}
