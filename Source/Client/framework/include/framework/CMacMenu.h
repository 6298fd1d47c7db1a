#pragma once

#include "framework/CMacMenuBase.h"

#include <vector>

class CMacCmdTarget;

// A menu with its sub-menus (each one's id is the tag of the item that
// holds it) and the update walk through command-UI objects.
class CMacMenu : public CMacMenuBase {
    MAC_DECLARE_DYNAMIC(CMacMenu)

public:
    virtual void Destroy();
    virtual void OnMenuAdded() = 0;
    virtual void OnMenuRemoved() = 0;
    // Updates every item against the target; whether any item is enabled.
    virtual bool DoUpdateMenus(CMacCmdTarget* target);

    CMacMenu* GetSubMenu(int position) const;
    CMacMenu* GetSubMenuByID(int id) const;
    const std::vector<CMacMenu*>& GetSubMenus() const { return m_subMenus; }
    // The list holds its sub-menus through their use counts.
    void AddSubMenu(CMacMenu* menu);
    // Takes the sub-menu out of the list (no longer held by it).
    CMacMenu* DetachSubMenu(int position);
    void DeleteSubMenus();

protected:
    CMacMenu() = default;
    ~CMacMenu() override = default;

    // Sub-menus live through their use counts, raised while listed here.
    std::vector<CMacMenu*> m_subMenus;
};
