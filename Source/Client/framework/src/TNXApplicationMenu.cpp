/*
 * Keeps copies of a menu in step with their source, since an NSMenu can hang under only one
 * parent. copyMenu subscribes the copy to the source's add, remove and change notifications, and
 * the three handlers repeat the edit at the same position. Copied submenus are held in one of two
 * lists, for the main menu bar or for detached menus, until they are replaced or their item is
 * removed.
 */
#include "framework/TNXApplicationMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"

#include <algorithm>

namespace {

void AddActions(NSClass& c)
{
    c.addMethod<TNXApplicationMenu>("awakeFromNib", &TNXApplicationMenu::awakeFromNib);
    c.addMethod<TNXApplicationMenu>("AddNotification:", &TNXApplicationMenu::AddNotification);
    c.addMethod<TNXApplicationMenu>("DeleteNotification:", &TNXApplicationMenu::DeleteNotification);
    c.addMethod<TNXApplicationMenu>("ChangeNotification:", &TNXApplicationMenu::ChangeNotification);
}

// The source menu and the item position a notification names; null when
// the position is negative or not below limit.
NSMenu* SourceOf(NSObject* argument, NSInteger& index)
{
    auto* note = NSDynamicCast<NSNotification>(argument);
    auto* source = note ? NSDynamicCast<NSMenu>(note->object()) : nullptr;
    auto* info = note ? NSDynamicCast<NSDictionary>(note->userInfo()) : nullptr;
    auto* number = info ? NSDynamicCast<NSNumber>(info->objectForKey(NSMenuItemIndexKey)) : nullptr;
    if (!source || !number)
        return nullptr;
    index = NSInteger(number->intValue());
    // The upper bound is left to the callers, because a removal allows a position equal to the
    // source's count, while an addition or change does not.
    return index < 0 ? nullptr : source;
}

// Matches by address, so menus with equal contents are left alone.
void Forget(std::vector<NSRef<NSMenu>>& list, const NSMenu* menu)
{
    std::erase_if(list, [menu](const NSRef<NSMenu>& m) { return m.get() == menu; });
}

// A TNXApplicationMenu yields a copy that follows its later changes; another kind of menu yields a
// plain copy.
NSRef<NSMenu> FollowingCopy(const NSMenu& menu)
{
    if (auto* own = NSDynamicCast<TNXApplicationMenu>(const_cast<NSMenu*>(&menu)))
        return own->copyMenu();
    return menu.copy();
}

}

NS_DEFINE_CLASS_FACTORY(TNXApplicationMenu, NSMenu, AddActions)

TNXApplicationMenu::~TNXApplicationMenu() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void TNXApplicationMenu::awakeFromNib(NSObject*)
{
    m_firstTimeLoaded = true;
    m_attachedToAMenu = false;
}

NSRef<NSMenu> TNXApplicationMenu::copyMenu() const
{
    NSRef<NSMenu> copy = NSMenu::copy();
    auto* self = const_cast<TNXApplicationMenu*>(this);
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // Passing self as the object limits the copy to notifications from this menu; with null it
    // would react to edits of unrelated menus.
    center.addObserver(copy.get(), "AddNotification:", NSMenuDidAddItemNotification, self);
    center.addObserver(copy.get(), "DeleteNotification:", NSMenuDidRemoveItemNotification, self);
    center.addObserver(copy.get(), "ChangeNotification:", NSMenuDidChangeItemNotification, self);
    return copy;
}

void TNXApplicationMenu::AddNotification(NSObject* notification)
{
    NSInteger index = -1;
    NSMenu* source = SourceOf(notification, index);
    // The source already contains the new item, so a valid position lies below its count.
    if (!source || index >= source->numberOfItems())
        return;
    NSMenuItem* from = source->itemAtIndex(index);
    // Target, modifier mask and submenu stay behind; a change brings the submenu.
    NSRef<NSMenuItem> item = from->isSeparatorItem()
        ? NSMenuItem::separatorItem()
        : NSMake<NSMenuItem>(from->title(), from->action(), from->keyEquivalent());
    // The tag is no constructor argument, and it has to be carried over separately.
    item->setTag(from->tag());
    // Using the source's position keeps the indexes of both menus equal, which the delete and
    // change handlers depend on.
    insertItemAtIndex(item, index);
}

void TNXApplicationMenu::DeleteNotification(NSObject* notification)
{
    NSInteger index = -1;
    NSMenu* source = SourceOf(notification, index);
    // The source has lost the item already: its last position is its count.
    if (!source || index > source->numberOfItems() || index >= numberOfItems())
        return;
    // When the source loses the last of three items, the index is 2 and its count is 2. The copy
    // still has three, so position 2 is the matching item.
    NSMenuItem* item = itemAtIndex(index);
    // Has to come before the item is removed, because the submenus to forget are reached through
    // it.
    RecursivelyRemoveCopiedSubMenus(item);
    removeItem(item);
}

void TNXApplicationMenu::ChangeNotification(NSObject* notification)
{
    NSInteger index = -1;
    NSMenu* source = SourceOf(notification, index);
    if (!source || index >= source->numberOfItems() || index >= numberOfItems())
        return;
    NSMenuItem* from = source->itemAtIndex(index);
    NSMenuItem* item = itemAtIndex(index);
    item->setEnabled(from->isEnabled());
    item->setState(from->state());
    item->setTitle(from->title());
    // The submenu is copied anew on a change, not merged. A source item without one leaves the
    // copy's submenu as it is.
    if (NSMenu* sub = from->submenu()) {
        // The list is chosen by where the source hangs, not the copy.
        auto& list = CocoaMenuIsMenuContainedinCurrentMenuBar(source) ? CopiedMainMenuTracker::mainMenus()
                                                                      : DetachedMenuTracker::detachedMenus();
        NSRef<NSMenu> copy = FollowingCopy(*sub);
        if (NSMenu* old = item->submenu()) {
            // The list entry goes first, while the item still holds the old submenu.
            Forget(list, old);
            item->setSubmenu(nullptr);
        }
        item->setSubmenu(copy);
        list.push_back(copy);
    }
}

std::vector<NSRef<NSMenu>>& CopiedMainMenuTracker::mainMenus()
{
    // Allocated once and never deleted, so the menus in it are not released during static
    // destruction at exit.
    static auto* menus = new std::vector<NSRef<NSMenu>>();
    return *menus;
}

std::vector<NSRef<NSMenu>>& DetachedMenuTracker::detachedMenus()
{
    static auto* menus = new std::vector<NSRef<NSMenu>>();
    return *menus;
}

// Works from the deepest submenu upwards and drops only the references in the two lists; the
// submenus stay attached to their items.
void RecursivelyRemoveCopiedSubMenus(NSMenuItem* item)
{
    NSMenu* sub = item ? item->submenu() : nullptr;
    if (!sub)
        return;
    for (const auto& child : sub->itemArray())
        if (child->submenu())
            RecursivelyRemoveCopiedSubMenus(child.get());
    // Both lists are searched, as the menu itself does not tell which one holds it.
    Forget(CopiedMainMenuTracker::mainMenus(), sub);
    Forget(DetachedMenuTracker::detachedMenus(), sub);
}

bool CocoaMenuIsMenuContainedinCurrentMenuBar(const NSMenu* menu)
{
    const NSMenu* main = NSApp ? NSApp->mainMenu() : nullptr;
    // Climbs from the menu through its parents, so the main menu itself counts as contained.
    // Without a main menu the loop never starts and the answer is false.
    for (const NSMenu* m = menu; m && main; m = m->supermenu())
        if (m == main)
            return true;
    return false;
}

NSMenu* CopyMenuIfNeeded(NSMenu* menu, bool inMainMenu)
{
    // A menu without a parent is free to be attached and is returned itself; only one already
    // hanging under another menu needs a copy.
    if (!menu || !menu->supermenu())
        return menu;
    NSRef<NSMenu> copy = FollowingCopy(*menu);
    // The caller's flag can force the main menu list, even when the source is not in the current
    // menu bar.
    auto& list = inMainMenu || CocoaMenuIsMenuContainedinCurrentMenuBar(menu) ? CopiedMainMenuTracker::mainMenus()
                                                                               : DetachedMenuTracker::detachedMenus();
    // The list owns the copy, which keeps the returned raw pointer valid after the local reference
    // ends.
    list.push_back(copy);
    return copy.get();
}
