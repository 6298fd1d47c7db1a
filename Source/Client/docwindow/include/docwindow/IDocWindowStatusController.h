#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class IDocWindowStatusControllerReceiver;
class XMenu;

// Runs a window's toolbar commands, answers their enabling and builds the
// toolbar's pop-up menus.
class IDocWindowStatusController {
public:
    virtual ~IDocWindowStatusController() = default;
    virtual bool Attach(IDocWindowStatusControllerReceiver* receiver) = 0;
    virtual bool Detach(IDocWindowStatusControllerReceiver* receiver) = 0;
    virtual bool PerformCommand(uint32_t command) = 0;
    virtual bool IsCommandEnabled(uint32_t command) = 0;
    // The next query of the command computes it again.
    virtual void FlushCommandEnabled(uint32_t command) = 0;
    virtual bool AllowMouseWheel() const = 0;
    virtual void ScriptContinue() = 0;
    virtual bool AllowScriptContinue() const = 0;
    virtual bool AllowSaveLayout() const = 0;
    virtual bool AllowRevertLayout() const = 0;
    // Points are screen coordinates from the top left.
    virtual void DisplayPopupMenu(int16_t menuID, const Vireo::CoordPoint& point) = 0;
    // A copy of the menu, shown and destroyed (the loaded one is left alone).
    virtual void DisplayCleanMenu(int16_t menuID, const Vireo::CoordPoint& point) = 0;
    // Shows the menu at the status area's size and destroys it; null does nothing.
    virtual void DisplayCleanMenu(XMenu* menu, const Vireo::CoordPoint& point) = 0;
    // The caller owns the menus made (Destroy).
    virtual XMenu* CreateFindMenu() = 0;
    virtual XMenu* CreateSavedFindsMenu() = 0;
    virtual XMenu* CreateLayoutsMenu() = 0;
    virtual XMenu* CreateCloudMenu() = 0;
    virtual void DisplayLayoutsMenu(const Vireo::CoordPoint& point, int16_t minimumWidth) = 0;
    virtual void DisplayFindMenu(const Vireo::CoordPoint& point) = 0;
    virtual void DisplaySavedFindsMenu(const Vireo::CoordPoint& point) = 0;
    virtual void DisplayOperatorsMenu(const Vireo::CoordPoint& point) = 0;
    virtual bool AllowAnyPopup() const = 0;
    virtual void CommandEnablingChanged() = 0;
    virtual void NavCommandEnablingChanged() = 0;
    virtual bool KeyboardEnabled() const = 0;
    // True when the find ended with error 2052.
    virtual bool PerformQuickFind() = 0;
    virtual void DisplayDeviceGuideMenu(const Vireo::CoordPoint& point) = 0;
    // Deselects everything and places a new field where the pressed pointer is let go.
    virtual void DoFieldTool(const Vireo::CoordPoint& point) = 0;
    // The part tool's drag; the second point is not used.
    virtual void DoPartTool(const Vireo::CoordPoint& point, const Vireo::CoordPoint& unused) = 0;
    // Menu 231 with the custom size and the shown guides marked.
    virtual XMenu* CreateDeviceGuideMenu() = 0;
};
