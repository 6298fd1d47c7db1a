#pragma once

class TNDocWindow;
class XMenu;

// The context menus of the table view's column headers: the one of a
// field's column and the one of the create-new-field column. They only
// carry commands; the caller owns and destroys the menu.
XMenu* TABLE_GetContextMenu(TNDocWindow& window);
XMenu* TABLE_GetCreateNewFieldColumnContextMenu(TNDocWindow& window);
