#pragma once

#include "framework/CMacMenuBar.h"
#include "Plinth/unistring.h"

class XMenu;

// The platform-neutral menu bar: its menus are XMenus by menu id.
class XMenuBar : public CMacMenuBar {
    MAC_DECLARE_DYNCREATE(XMenuBar)

public:
    XMenuBar() = default;
    static XMenuBar* Create(short id);

    CMacMenu* CreateSubMenu(short id) override;
    XMenu* RemoveMenuByID(short id);
    bool SetItemText(unsigned int id, const Vireo::unistring& text);
    // The title of the menu of the id, also where the main menu shows it.
    bool SetMenuTitle(short id, const Vireo::unistring& title);
    // Turns the menu of the id (a top-level or sub-menu) on or off as a whole.
    void EnableMenu(short id, bool enable);
};
