#pragma once

#include "AppKit/NSMenu.h"

#include <string>

// The plain functions through which the library's menus drive NSMenu.
// Every item they make carries its command id as tag and the action
// "dispatchMenuCommand:" with no target; positions are 0-based.
NSRef<NSMenu> CocoaMenuCreateNewMenu(const std::string& title);
int CocoaMenuNumberOfItems(NSMenu* menu);
bool CocoaMenuInsertCommand(NSMenu* menu, const std::string& text, unsigned int id, int position);
bool CocoaMenuRemoveItem(NSMenu* menu, int position);
std::string CocoaMenuGetItemText(NSMenu* menu, int position);
bool CocoaMenuSetItemTitle(NSMenu* menu, int position, const std::string& text);
bool CocoaMenuSetItemEnabled(NSMenu* menu, int position, bool enabled);
// The item's check, mixed or radio mark as the desktop shows it.
bool CocoaMenuSetItemMark(NSMenu* menu, int position, int mark);
bool CocoaMenuIsEnabled(NSMenu* menu, int position);
bool CocoaMenuIsSeparator(NSMenu* menu, int position);
bool CocoaMenuAnyItemEnabled(NSMenu* menu);
bool CocoaMenuHasSubMenu(NSMenu* menu, int position);
int CocoaMenuGetMenuItemTag(NSMenu* menu, int position);
void CocoaMenuSetTag(NSMenu* menu, int position, int tag);
// Platform-neutral modifier bits of key equivalents: 1 shift, 2 option,
// 4 control, 8 no command key. An upper-case key equivalent counts as shift.
unsigned int CocoaMenuGetModifiers(NSMenu* menu, int position);
char16_t CocoaMenuGetKeyEquivalent(NSMenu* menu, int position);
unsigned int CocoaModifiersToNeutral(unsigned long cocoaMask, const std::string& keyEquivalent);
unsigned long CocoaModifiersFromNeutral(unsigned int bits);

// The application delegate's menu bar of a mode: 1 browse, 1001 layout,
// 1002 find, 1009 minimum, 1010 scripting workspace; null otherwise.
NSMenu* CocoaGetMenuBar(short id);
// The menu of a menu id: 51 the help menu; a menu with a nib of its own,
// copied; otherwise the sub-menu with that id in the last loaded menu.
NSRef<NSMenu> CocoaGetMenu(short id);
NSMenu* CocoaGetMenuFromID(NSMenu* menu, short id);
// The nib that holds a menu id, or empty.
std::string MapMenuIDToXIB(short id);
bool IsApplicationMenu(short id, const std::string& title);

// The main menu: inserting a top-level menu and clearing it to the
// application menu's own items (from tag cmd::kPreferences on) and the help menu.
void CocoaInsertMenu(NSMenu* menu, short id, short before);
void CocoaMenuClearMenuBar();
bool CocoaMenuDeleteMenu(short id);
NSMenu* GetApplicationHelpMenu();

// The action of the item with a command id: the program's own, or while a
// modal dialog runs, the standard edit actions that act on its text
// fields (undo, redo, clear, copy, cut, paste, select all; none for other
// ids).
void CocoaMenuSetActionGeneralUsage(NSMenu* menu, unsigned int id);
void CocoaMenuSetActionForModalDialog(NSMenu* menu, unsigned int id);

class ContextualMenuDelegate;
class NSWindow;

// Points every item, through the sub-menus, at the delegate's
// "dispatchContextualMenuCommand:" (null delegate: back to the program's
// action along the responder chain).
void SetupContextualMenu(NSMenu* menu, ContextualMenuDelegate* delegate);
// Shows the menu as a contextual menu at a point and answers the chosen
// command (0 when dismissed). Headless, the choice is the next scripted
// modal answer: its response is the tag of the item chosen; without an
// answer the menu is dismissed.
int CocoaMenuContextualMenu(NSMenu* menu, int itemIndex, NSWindow* window, double x, double y, short fontSize,
    short minimumWidth);
