#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/LayoutObject.h"

#include <cstddef>
#include <cstdint>

class TNDocWindow;
class XMenu;

// The contextual menu of layout mode: the commands that apply to what was
// clicked and what is selected. Rows of a command table appear only while
// their command is enabled.

// One row of a command table: the command and its title in list 329.
struct SCmdInfo {
    uint32_t cmd;
    int16_t title;
};

// The menu for a click on the object (no key: the empty layout); the
// caller destroys it.
XMenu* LAY_BuildContextMenu(TNDocWindow& window, Vireo::LayoutObject::Key clicked);
// Builds the menu, remembers the click as the last mouse-down point,
// tracks the menu and destroys it; the chosen command is dispatched.
void LAY_DisplayContextMenu(TNDocWindow& window, Vireo::LayoutObject::Key clicked, const Vireo::CoordPoint& point);

void GetLayoutContextMenu(XMenu& menu, TNDocWindow& window);
void AppendObjectItems(TNDocWindow& window, XMenu& menu, bool leaveOutPenAndWidth, bool leaveOutFill, bool format);
void AppendStyleItems(TNDocWindow& window, XMenu& menu, int16_t title);
void AppendSetupItems(TNDocWindow& window, XMenu& menu, bool layoutCommands);
// Appends the rows whose command is enabled now; a separator after them
// when asked and any was appended. True when any was.
bool AppendMenuString(XMenu& menu, const SCmdInfo* rows, size_t count, bool separatorAfter);
// Appends the submenu under the title, its marks cleared; nothing for none.
void AppendIndStringHier(XMenu& menu, int16_t title, XMenu* submenu);
