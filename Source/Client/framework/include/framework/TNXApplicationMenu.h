#pragma once

#include "AppKit/NSMenu.h"

#include <vector>

// Every native menu of the program. A menu hangs under one parent only, so
// a menu shown in a second place is a copy (copyMenu) that follows its
// source: items added to, removed from or changed in the source are added
// to, removed from or changed in the copy.
class TNXApplicationMenu : public NSMenu {
    NS_DECLARE_CLASS(TNXApplicationMenu)
public:
    TNXApplicationMenu() = default;
    explicit TNXApplicationMenu(std::string title) : NSMenu(std::move(title)) {}
    ~TNXApplicationMenu() override;

    bool firstTimeLoaded() const { return m_firstTimeLoaded; }
    void setFirstTimeLoaded(bool value) { m_firstTimeLoaded = value; }
    bool attachedToAMenu() const { return m_attachedToAMenu; }
    void setAttachedToAMenu(bool value) { m_attachedToAMenu = value; }
    void awakeFromNib(NSObject*);

    // A copy of the same class that observes this menu's item notifications.
    NSRef<NSMenu> copyMenu() const;

    void AddNotification(NSObject* notification);
    void DeleteNotification(NSObject* notification);
    void ChangeNotification(NSObject* notification);

private:
    bool m_firstTimeLoaded = false;
    bool m_attachedToAMenu = false;
};

// The copies of menus that hang in the main menu bar, and the others; a
// list holding a copy keeps it alive.
struct CopiedMainMenuTracker {
    static std::vector<NSRef<NSMenu>>& mainMenus();
};
struct DetachedMenuTracker {
    static std::vector<NSRef<NSMenu>>& detachedMenus();
};

// Forgets the copies below an item that is about to go.
void RecursivelyRemoveCopiedSubMenus(NSMenuItem* item);
// Whether the menu hangs, at any depth, in the application's main menu.
bool CocoaMenuIsMenuContainedinCurrentMenuBar(const NSMenu* menu);
// The menu itself when it hangs nowhere yet, else a following copy, kept in
// the main-menu list when the menu hangs in the main menu bar or inMainMenu
// asks for it, else in the detached list.
NSMenu* CopyMenuIfNeeded(NSMenu* menu, bool inMainMenu = false);
