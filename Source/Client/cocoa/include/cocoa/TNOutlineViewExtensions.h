#pragma once

#include "AppKit/NSTableView.h"

// Leaf rows of an outline: rows whose item the outline data source does
// not report as expandable. Without an outline data source every row is
// taken for a leaf.
NSInteger TNOutlineIndexOfFirstLeafRow(NSOutlineView& outline);
// Selects that row alone; false when there is none.
bool TNOutlineSelectFirstLeafRow(NSOutlineView& outline);
NSInteger TNOutlineNumberOfVisibleLeaves(NSOutlineView& outline);
