#pragma once

#include "AppKit/NSObject.h"

class NSOutlineView;

// Selection and scrolling of outline views.
// Selects exactly the row (none for NSNotFound); whether the selection changed.
bool TNScriptingSelectRow(NSOutlineView& view, NSInteger row);
// Selects the row unless it is already among the selected rows; whether it did.
bool TNScriptingSetSelectionToRowIfRowNotCurrentlyInSelection(NSOutlineView& view, NSInteger row);
// Brings the selection's first row into view when it is above the visible
// rows, else its last row when that is below them.
void TNScriptingScrollToSelection(NSOutlineView& view);
