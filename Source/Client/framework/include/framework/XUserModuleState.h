#pragma once

#include <map>
#include <memory>

class XMenu;

// Per-process state of the menus that ends with ExitInstance: the menus
// made from a menu id, and whether context menus may be shown.
struct XUserModuleState {
    ~XUserModuleState();
    std::map<short, XMenu*> menuMap;
    bool contextMenusAllowed = true;
};

XUserModuleState& XGetUserModuleState();
// Destroys the state with every menu still in the map.
void XDestroyAllModuleStates();
