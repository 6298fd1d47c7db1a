#pragma once

class CMacCmdUI;
class TNDocWindow;

namespace Vireo {
class TNWindowModel;
}

// The window menu (9) lists the windows; its submenu (38) the hidden
// document windows and the open files without a window.

// Refreshes both lists when more than 100 ms passed since the last refresh;
// whether it did.
bool UpdateWindowMenuGlobals();
// Whether the window menu handles the command.
bool IsWindowMenuCommand(unsigned int id);
void Update_WindowsMenu(Vireo::TNWindowModel* target, CMacCmdUI* ui);
void DoWindows(TNDocWindow* window, unsigned int id);
// Lets go of the files the last refresh listed (at exit).
void ReleaseWindowMenuLists();
