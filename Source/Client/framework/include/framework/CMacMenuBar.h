#pragma once

#include "framework/CMacObject.h"
#include "framework/CMacRuntimeClass.h"

#include "AppKit/NSMenu.h"

#include <vector>

class CMacMenu;
class CMacKeyDownEvent;

// The menus of the main menu in one mode, with a help menu and an
// accelerator menu; one bar is current and installed at a time.
class CMacMenuBar : public CMacObject {
    MAC_DECLARE_DYNAMIC(CMacMenuBar)

public:
    static CMacMenuBar* Create(short id);
    static CMacRuntimeClass* m_defaultMenuBarClass;
    static int rebuildingMenu;

    virtual void Destroy();
    virtual CMacMenu* CreateSubMenu(short id) = 0;

    bool LoadResource(short id);
    // before: a menu id, 0 (last top-level menu) or -1 (a sub-menu).
    bool InstallMenu(CMacMenu* menu, short before, CMacMenu* parent);
    void UninstallMenu(CMacMenu* menu);
    CMacMenu* GetMenuByID(short id) const;
    CMacMenu* GetSubMenu(int index) const;
    int GetMenuCount() const { return int(m_menus.size()); }
    bool MenuItemIDToMenu(unsigned int id, const CMacMenu*& menu, int& position) const;
    CMacMenu* FetchParentMenu(CMacMenu* menu) const;

    void InstallAcceleratorMenu(CMacMenu* menu);
    CMacMenu* GetAcceleratorMenu() const { return m_accelerators; }
    bool DispatchAcceleratorMenu(const CMacKeyDownEvent& event);
    // The help menu's items are added to the application's help menu
    // while this bar is current.
    void InstallHelpMenu(CMacMenu* menu);
    void InstallHelpItems(CMacMenu* menu);
    void RemoveHelpItems();
    CMacMenu* GetHelpMenu() const { return m_help; }
    // The number of items the application's help menu had before the
    // program added any.
    static int GetHelpMenuBase();
    static NSMenu* GetHelpMenuHandle();
    static int m_nHelpMenuBase;
    short GetResourceID() const { return m_resourceID; }

    static CMacMenuBar* GetCurrentMenuBar();
    // Returns the bar that was current.
    static CMacMenuBar* SetCurrentMenuBar(CMacMenuBar* bar);
    static const std::vector<CMacMenuBar*>& GetGlobalMenuBarList();
    void Initialize();
    void AddMenusToMacMenuBar();
    bool DeleteMenu(short id);

protected:
    CMacMenuBar() = default;
    ~CMacMenuBar() override = default;

    // Menus live through their use counts (raised while installed here).
    std::vector<CMacMenu*> m_menus;
    int m_lastTop = -1;
    CMacMenu* m_help = nullptr;
    CMacMenu* m_accelerators = nullptr;
    NSRef<NSMenu> m_native;
    short m_resourceID = 0;
};

void IncrementRebuildingMenu();
void DecrementRebuildingMenu();
// Updates the current bar's installed menu with an id against the
// application's main frame window.
void EnabledApplicationMenuItems(short menuID);
// Closes the pop-up window (value list, calendar) of the top document
// window's active field; the data-entry layer sets how.
void ClosePopupWindow();
void SetClosePopupWindowHandler(void (*handler)());
