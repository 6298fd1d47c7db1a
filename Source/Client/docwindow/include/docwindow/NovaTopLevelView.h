#pragma once

#include <cstdint>

// The program cursor for a view-system cursor type: types 1 to 9 keep
// their number, 10 to 25 show the next one, 26 changes nothing (-1), every
// other type shows cursor 0.
int32_t NovaTopLevelView_CursorForType(int32_t cursorType);
// Shows that cursor through the host.
void NovaTopLevelView_SetCurrentVisibleCursor_Common(int32_t cursorType);
