#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/TNCustomMenuCatalog.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMacMenu;
class TNCustomMenuBar;
class TNDocWindow;

namespace Vireo {
struct TNCustomMenuSet;
class TNWindowModel;
}

// Connects the program's standard menus with the custom menu sets files
// keep: the default titles and shortcuts of the commands, the custom bar
// of the front window's set in place of the standard bar, and the answers
// about commands of the installed set.
class TNCustomMenusDirector {
public:
    // Made on first use, with the standard bar installed.
    static TNCustomMenusDirector* GetDirector();
    // The director when one exists; nothing is made.
    static TNCustomMenusDirector* Existing();
    static void KillDirector();

    // Registers the default title, shortcut and home menu of every
    // command of the standard menus.
    void InitializeCustomMenus();

    // The standard menu of the id for a mode; menu 8 under a custom bar is
    // its window's scripts menu.
    static CMacMenu* GetStandardMenu(short menuID, int mode);
    static bool IsCommandAStandardCommand(uint32_t cmd, bool* hasDefaults = nullptr);
    static bool IsCommandExcludedFromCmdList(uint32_t cmd);
    // A locked standard menu is never copied: its custom menu stands for
    // it. Every id but 0, 1 to 5, 7, 10 and 51 is locked.
    static bool IsMenuLocked(uint32_t menuID);
    static bool IsLegacyMenu(uint32_t menuID) { return menuID == 29; }
    // The standard menus a file may have custom menus of, in menu-bar order.
    static const std::vector<uint32_t>& StandardMenuList();
    // A new menu standing for the standard menu of the id: its name (in
    // brackets when locked) and modes.
    static void InitializeStandardMenu(Vireo::TNCustomMenu& menu, uint32_t menuID);
    // As InitializeStandardMenu, then the items of the standard menu as
    // editable items; submenus only where the catalogue has their menus.
    static void CopyStandardMenu(Vireo::TNCustomMenu& menu, uint32_t menuID, const Vireo::TNCustomMenuCatalog& catalog);
    // The locked standard menus without a custom menu in the catalogue.
    static bool IsMissingStandardTablinumMenus(const Vireo::TNCustomMenuCatalog& catalog, std::vector<uint32_t>& ids);
    // Creates the menus of the ids; ids keeps those created.
    static Vireo::Error CreateTheseStandardTablinumMenus(Vireo::TNCustomMenuCatalog& catalog, std::vector<uint32_t>& ids);

    // The record a window's menus are evaluated on (none without a window).
    static Vireo::MenuRecordContext MenuRecordOf(Vireo::TNWindowModel* window);
    // A menu's title and an item's name as the front document window shows
    // them, carriage returns as spaces.
    static Vireo::unistring GetMenuTitle(const Vireo::TNCustomMenu& menu);
    static Vireo::unistring GetMenuItemName(const Vireo::CustomMenuItem& item);

    // Installs the custom bar of the window's set; false when the set is
    // gone (the caller falls back to the standard bar) or in kiosk mode.
    bool ActivateMenuBar(TNDocWindow* window, int mode);
    void ActivateStandardMenuBar();
    // The bar is rebuilt at the next update.
    void InvalidateMenuBar();
    bool Install_MenuBarAppearsStale(TNDocWindow* window) const;
    // Gives the window (or, asFileDefault, its open file) the set of the
    // key, 0 for the file's default; error 115 when the file has no such
    // set. The bar changes at the next menu update.
    Vireo::Error DoInstallMenuSet(Vireo::TNWindowModel& window, uint32_t key, bool asFileDefault);

    TNCustomMenuBar* GetCustomMenuBar() const { return m_bar; }
    TNDocWindow* GetWindowOfCurrentMenuBar() const;
    // The installed set; KStandardMenuSet with the standard bar.
    uint32_t GetCurrentMenuSetKey() const { return m_key; }
    bool IsCustomMenuSetInstalled() const;
    // What the about box shows of the installed set (empty for the standard set).
    Vireo::unistring GetSplashScreenMenuSetIndicator() const;

    // Whether the installed bar holds the command; always with the
    // standard bar.
    bool IsCommandPresentInMenuBar(uint32_t cmd, bool* enabled = nullptr, bool* customised = nullptr) const;
    // Whether the bar the window shows holds the command: a window behind
    // the top one answers from its own set, its commands disabled there;
    // with honourKiosk nothing is present in kiosk mode.
    bool IsCommandPresentInMenuBar(
        TNDocWindow* window, uint32_t cmd, bool* enabled, bool* customised, bool honourKiosk) const;
    // Whether the set, as the window's mode and record show it, holds the
    // command (custom ids never).
    static bool IsCommandPresentInMenuBar(
        const Vireo::TNCustomMenuSet& set, uint32_t cmd, TNDocWindow* window, bool* enabled, bool* customised);
    // Runs the window's custom item for the command when one with an
    // action of its own stands in for it and is enabled; true then, and the
    // caller runs nothing else.
    bool CustomizedActionPerformedInstead(TNDocWindow* window, uint32_t cmd) const;
    uint32_t MapRealIDToCustomID(uint32_t cmd) const;
    // Gives the current bar's scripts menu the scripts menu template's title.
    static void MaintainScriptsMenuName();
    bool NeedsCustomMenusMenuRebuild() const { return m_rebuild; }
    // Refills the menu-sets submenu (167) of the current bar, when it has
    // one: the window's file's sets, then Manage Custom Menus.
    void RebuildCustomMenusMenu(TNDocWindow* window);
    // The key of the set at a position of the window's file's sets; the
    // standard set (false) when there is none.
    static bool GetIndexedMenuSetKey(const Vireo::TNWindowModel* window, int index, uint32_t& key);
    // The bar is going; the next update makes another.
    void BarDestroyed(const TNCustomMenuBar* bar);

    ~TNCustomMenusDirector();

private:
    TNCustomMenusDirector();
    void DestroyBar(TNCustomMenuBar* bar);

    static std::unique_ptr<TNCustomMenusDirector> sCustomMenusDirector;

    uint32_t m_key;
    TNCustomMenuBar* m_bar = nullptr;
    bool m_rebuild = false;
};
