#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

class CMacMenu;
class CMacMenuBar;
class TNDocWindow;
class NSWindow;
class XMenu;

// The application's menu bar as a whole: which bar the front window gets,
// the menus kept current with it, and the helpers context menus are built
// with.
namespace MENU {

// 1 no document window, 2 only other windows, 3 a document window in
// front, 4 and 7 a modal state, 5 a file's modeless dialog, 6 an auxiliary
// window.
extern int gCurMenuKind;
extern bool gUserMenuUpdate;
// The colour Default Text Colour gives, red + green * 256 + blue * 65536.
extern uint32_t gDefaultTextColorRef;

// Chooses the menu kind for the window (null: the one in front) and stores
// it with the user flag; returns the Cocoa window whose menus are shown.
NSWindow* SetupMenuUpdate(TNDocWindow* window, bool user);
// Brings the bar up to date for the window (null: the front one) before
// menu menuID (0: the whole bar) is shown. An update asked for while one
// runs is run once more at the next idle pass.
void Update(TNDocWindow* window, int menuID);
// The mode whose bar is installed; 7 before the first update.
int GetCurMenuMode();

// The window kind of a Cocoa window (10 for a document window) and the
// document window it shows.
int16_t WindowKindOf(const NSWindow* window);
TNDocWindow* DocWindowOfCocoa(const NSWindow* window);

bool DoesMenuItemExist(unsigned int cmd);
bool DoesMenuExist(short id);
// Whether the menu or one of its submenus holds the command.
bool DoesCommandExist(const CMacMenu* menu, unsigned int cmd);
// The current bar's menu, its items from position `from` on deleted first
// when asked.
CMacMenu* GetMenuByIDWithItemsDeleted(short id, bool deleteItems, int from);
// The bar context menus copy from: the current one, but in kiosk mode the
// bar of the top document window's mode.
CMacMenuBar* GetMenuBarForContextItems();

// Installs the help and accelerator menus, reads the point sizes of the
// size menu, renames or removes the developer items and installs the
// application's scripts menu.
void Init();
// The application's scripts menu: a copy of the template without its
// indexed groups.
void ScriptMenuInit();
void RenameApplicationNameInMenuItems(const Vireo::unistring& name);
// The point size of the size menu's entry index (1 on), 0 when unknown.
int16_t GetPointSize(int index);
// The size menu's standard sizes: how many, and whether a size is one.
constexpr int kStandardPointSizes = 13;
bool IsStandardPointSize(int size);

// Context-menu helpers; each appends at the end of the menu.
void AppendSeparator(XMenu& menu);
// No separator at the start, none at the end, never two in a row.
void RemoveExtraSeparators(XMenu& menu);
// The bar's item of the command, under its title (or the one given) and
// enabled as the command is now; nothing when the bar lacks it.
bool AppendContextMenuItem(XMenu& menu, uint32_t cmd, const Vireo::unistring* title = nullptr);
bool GetMenuCommandName(int16_t listID, int16_t index, uint32_t& cmd, bool useCustom, Vireo::unistring& name,
    int16_t cleanup);
void AppendMenuIndString(XMenu& menu, int16_t listID, int16_t index, uint32_t cmd, bool enabled, int16_t cleanup,
    bool useCustom, bool forceResourceTitle);
// Hangs the submenu at the end of the target, which takes it over; a
// submenu without items is not attached (false).
bool AppendMenuToMenu(XMenu& target, XMenu* submenu, bool mapToCustom, short titleMenuID);
void AppendCutCopyPaste(XMenu& menu);
void AppendFontSizeStyleTextColor(XMenu& menu);
void AppendMenuURL(XMenu& menu, bool enabled, const Vireo::unistring& url);
void StripTabAmpersand(Vireo::unistring& text, bool cleanup, bool cutAtTab);

}

bool IsModalMenuKind();
// The C entry of the Cocoa side: the whole bar for the front window.
void UpdateMenuItems();
