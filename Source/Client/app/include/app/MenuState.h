#pragma once

class TNDocWindow;
class NSWindow;

// The menu state the commands read: the kind of menu bar in force and
// whether the update is for a user's action.
namespace MENU {

// 1 no document window, 2 only other windows, 3 a document window in
// front, 4 and 7 a modal state, 5 and 6 the program's other window kinds.
extern int gCurMenuKind;
extern bool gUserMenuUpdate;

// Resolves the window and sets the kind and the user flag; returns the
// Cocoa window in front.
NSWindow* SetupMenuUpdate(TNDocWindow* window, bool user);
bool DoesMenuItemExist(unsigned int id);
// Updates the current menu bar's menus; clears the menus-need-update bit.
void Update(TNDocWindow* window, int flags);
// Installs the help menu and the accelerator menu on the current bar and
// the application's scripts menu in the bars.
void Init();
// The application's scripts menu: a copy of the template without its
// indexed groups.
void ScriptMenuInit();

}

bool IsModalMenuKind();
