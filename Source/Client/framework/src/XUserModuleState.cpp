#include "framework/XUserModuleState.h"

#include "framework/XMenu.h"

namespace {

std::unique_ptr<XUserModuleState>& State()
{
    static std::unique_ptr<XUserModuleState> state;
    return state;
}

}

XUserModuleState::~XUserModuleState()
{
    // Menus leave the map as they are destroyed.
    while (!menuMap.empty()) {
        XMenu* menu = menuMap.begin()->second;
        menuMap.erase(menuMap.begin());
        menu->DestroyFromModuleState();
    }
}

XUserModuleState& XGetUserModuleState()
{
    if (!State())
        State() = std::make_unique<XUserModuleState>();
    return *State();
}

void XDestroyAllModuleStates() { State().reset(); }
