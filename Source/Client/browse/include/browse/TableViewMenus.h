#pragma once

#include <cstdint>

class TNDocWindow;
class XMenu;

// The context menus of the table view's column headers: the one of a
// field's column and the one of the create-new-field column. They only
// carry commands; the caller owns and destroys the menu.
XMenu* TABLE_GetContextMenu(TNDocWindow& window);
XMenu* TABLE_GetCreateNewFieldColumnContextMenu(TNDocWindow& window);

// Appends an item titled with the string (list, index) that carries the
// submenu, which the menu takes over; the submenu's marks are cleared, then
// its item of the indexed command (group, markIndex) is marked unless
// markIndex is negative. Nothing without a submenu.
void AppendIndStringHier2(XMenu& menu, uint32_t group, int16_t list, int16_t index, bool enabled, XMenu* submenu,
    int markIndex);
