#pragma once

#include "AppKit/NSMenu.h"

#include <map>
#include <vector>

class CMacMenuBar;

// Per-process state of the menu machinery that lives with the process:
// the current menu bar, every loaded menu bar, and the native menus
// loaded once per menu id.
struct CMacUserModuleState {
    CMacMenuBar* currentMenuBar = nullptr;
    std::vector<CMacMenuBar*> menuBars;
    std::map<short, NSRef<NSMenu>> installedMenus;
};

CMacUserModuleState& XGetMacUserModuleState();
