/*
 * Maps cursor type numbers to host cursor numbers and forces the result on the top-level view
 * host; type 26 maps to -1, which leaves the cursor unchanged.
 */
#include "docwindow/NovaTopLevelView.h"

#include "docwindow/TNTopLevelViewHost.h"

int32_t NovaTopLevelView_CursorForType(int32_t cursorType)
{
    if (cursorType >= 1 && cursorType <= 9)
        return cursorType;
    // Shifted up by one: 10 gives 11 and 25 gives 26.
    if (cursorType >= 10 && cursorType <= 25)
        return cursorType + 1;
    if (cursorType == 26)
        return -1;
    return 0;
}

void NovaTopLevelView_SetCurrentVisibleCursor_Common(int32_t cursorType)
{
    int32_t cursor = NovaTopLevelView_CursorForType(cursorType);
    if (cursor >= 0)
        TNTopLevelViewHost::Get().ForceChangeCursor(cursor, 0);
}
