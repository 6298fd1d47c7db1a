/*
 * Builds menus and keeps their links in both directions. A menu owns its items and an item owns
 * its submenu, while m_menu and m_supermenu point back without owning and are cleared when an item
 * is removed or its menu destroyed. Changes to an item, and adding or removing one, post
 * notifications that carry its index in the menu. Key equivalents are searched through submenus,
 * and performing an item sends its action through NSApp.
 */
#include "AppKit/NSMenu.h"

#include "AppKit/NSApplication.h"

#include "AppKit/NSDictionary.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"

#include <algorithm>
#include <cctype>

NS_DEFINE_CLASS_FACTORY(NSMenuItem, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(NSMenu, NSObject, nullptr)

NSRef<NSMenuItem> NSMenuItem::separatorItem()
{
    // A separator is disabled, so performActionForItemAtIndex passes over it.
    auto item = NSMake<NSMenuItem>();
    item->m_separator = true;
    item->m_enabled = false;
    return item;
}

void NSMenuItem::setSubmenu(NSRef<NSMenu> menu)
{
    // The old submenu is unlinked before it is let go, as others may still hold it. For an item
    // outside any menu the new back pointer stays null until insertItemAtIndex fills it in.
    if (m_submenu)
        m_submenu->m_supermenu = nullptr;
    m_submenu = std::move(menu);
    if (m_submenu)
        m_submenu->m_supermenu = m_menu;
    changed();
}

// Copies submenus in depth but keeps the same target. m_menu and m_view are not carried over, and
// the fields are set directly, so nothing is posted. NSMenu::copy links the result to its new menu
// afterwards.
NSRef<NSMenuItem> NSMenuItem::copy() const
{
    auto item = NSMake<NSMenuItem>(m_title, m_action, m_keyEquivalent);
    item->m_titleAttributes = m_titleAttributes;
    item->m_tag = m_tag;
    item->m_target = m_target;
    item->m_keyMask = m_keyMask;
    item->m_enabled = m_enabled;
    item->m_separator = m_separator;
    item->m_state = m_state;
    item->m_indentationLevel = m_indentationLevel;
    if (m_submenu)
        item->m_submenu = m_submenu->copy();
    return item;
}

void NSMenuItem::changed()
{
    // An item outside a menu changes silently.
    if (m_menu)
        m_menu->postItemNotification(NSMenuDidChangeItemNotification, m_menu->indexOfItem(this));
}

void NSMenuItem::setTitle(std::string title)
{
    if (title == m_title)
        return;
    m_title = std::move(title);
    changed();
}

// Posts even when the title is the same, because the attributes are not compared.
void NSMenuItem::setAttributedTitle(std::string title, NSTitleAttributes attributes)
{
    m_title = std::move(title);
    m_titleAttributes = std::move(attributes);
    changed();
}

void NSMenuItem::setKeyEquivalent(std::string key)
{
    if (key == m_keyEquivalent)
        return;
    m_keyEquivalent = std::move(key);
    changed();
}

void NSMenuItem::setKeyEquivalentModifierMask(NSUInteger mask)
{
    if (mask == m_keyMask)
        return;
    m_keyMask = mask;
    changed();
}

void NSMenuItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed();
}

void NSMenuItem::setState(NSInteger state)
{
    if (state == m_state)
        return;
    m_state = state;
    changed();
}

void NSMenuItem::setIndentationLevel(NSInteger level)
{
    // Clamped before the comparison: a level of 20 becomes 15, and on an item already at 15 it
    // posts nothing.
    level = std::clamp<NSInteger>(level, 0, 15);
    if (level == m_indentationLevel)
        return;
    m_indentationLevel = level;
    changed();
}

namespace {

constexpr NSUInteger kKeyEquivalentModifiers
    = NSEventModifierFlagShift | NSEventModifierFlagControl | NSEventModifierFlagOption | NSEventModifierFlagCommand;

bool IsUpperLetter(const std::string& key) { return key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0])); }

// Folds only text of a single byte; named keys and multi-byte characters come back unchanged.
std::string Lower(std::string text)
{
    if (text.size() == 1)
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}

NSUInteger NSMenuItem::effectiveKeyEquivalentModifiers() const
{
    NSUInteger mask = m_keyMask & kKeyEquivalentModifiers;
    // An upper-case letter implies Shift, so "S" with Command asks for the same keys as "s" with
    // Command and Shift.
    if (IsUpperLetter(m_keyEquivalent))
        mask |= NSEventModifierFlagShift;
    return mask;
}

bool NSMenuItem::matchesKeyEquivalent(const std::string& charactersIgnoringModifiers, NSUInteger modifierFlags) const
{
    if (m_separator || m_keyEquivalent.empty() || charactersIgnoringModifiers.empty())
        return false;
    // The four modifiers in the mask have to match exactly, but others such as Caps Lock are
    // ignored. Shift is settled here, which is why the letters can then be compared without regard
    // to case.
    if ((modifierFlags & kKeyEquivalentModifiers) != effectiveKeyEquivalentModifiers())
        return false;
    return Lower(m_keyEquivalent) == Lower(charactersIgnoringModifiers);
}

// Items and submenus can be held elsewhere and outlive the menu, so their pointers back to it are
// cleared.
NSMenu::~NSMenu()
{
    for (const NSRef<NSMenuItem>& item : m_items) {
        item->m_menu = nullptr;
        if (item->m_submenu)
            item->m_submenu->m_supermenu = nullptr;
    }
}

NSRef<NSMenu> NSMenu::copy() const
{
    // Goes through the class object so that a subclass is copied as its own kind; a plain NSMenu
    // stands in when that yields no menu.
    NSRef<NSMenu> menu(NSDynamicCast<NSMenu>(objcClass().createInstance().get()));
    if (!menu)
        menu = NSMake<NSMenu>();
    menu->m_title = m_title;
    menu->m_delegate = m_delegate;
    for (const NSRef<NSMenuItem>& item : m_items) {
        NSRef<NSMenuItem> c = item->copy();
        c->m_menu = menu.get();
        if (c->m_submenu)
            c->m_submenu->m_supermenu = menu.get();
        // Appended directly and not through addItem, so copying posts no notifications.
        menu->m_items.push_back(std::move(c));
    }
    return menu;
}

NSInteger NSMenu::indexOfItem(const NSMenuItem* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return NSInteger(i);
    return -1;
}

void NSMenu::postItemNotification(const NSNotificationName& name, NSInteger index)
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // A negative index is what indexOfItem gives for an item not found. Asking for observers first
    // saves building the note when nobody listens.
    if (index < 0 || !center.hasObserver(name, this))
        return;
    auto note = NSNotification::notificationWithName(name, this,
        NSDictionary::dictionaryWithObjectForKey(NSNumber::numberWithInt(long(index)), NSMenuItemIndexKey));
    center.postNotification(*note);
}

NSMenuItem* NSMenu::itemAtIndex(NSInteger index) const
{
    return index >= 0 && index < numberOfItems() ? m_items[size_t(index)].get() : nullptr;
}

NSMenuItem* NSMenu::itemWithTag(NSInteger tag) const
{
    for (const NSRef<NSMenuItem>& item : m_items) {
        if (item->tag() == tag)
            return item.get();
    }
    return nullptr;
}

NSMenuItem* NSMenu::itemWithTitle(const std::string& title) const
{
    for (const NSRef<NSMenuItem>& item : m_items) {
        if (item->title() == title)
            return item.get();
    }
    return nullptr;
}

NSMenuItem* NSMenu::itemWithKeyEquivalent(const std::string& charactersIgnoringModifiers, NSUInteger modifierFlags) const
{
    for (const NSRef<NSMenuItem>& item : m_items) {
        // An item with a submenu is not matched itself; the search goes into the submenu and then
        // on to the next item. Disabled items are returned too, so the caller has to check for
        // that.
        if (NSMenu* sub = item->submenu()) {
            if (NSMenuItem* found = sub->itemWithKeyEquivalent(charactersIgnoringModifiers, modifierFlags))
                return found;
            continue;
        }
        if (item->matchesKeyEquivalent(charactersIgnoringModifiers, modifierFlags))
            return item.get();
    }
    return nullptr;
}

// The view may outlive its item and must not keep pointing to it.
NSMenuItem::~NSMenuItem()
{
    if (m_view)
        m_view->setEnclosingMenuItem(nullptr);
}

void NSMenuItem::setView(NSRef<NSView> view)
{
    // The old view loses its link before the new one gains it, so setting the same view again
    // still leaves it linked.
    if (m_view)
        m_view->setEnclosingMenuItem(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setEnclosingMenuItem(this);
}

void NSMenu::performActionForItemAtIndex(NSInteger index)
{
    NSMenuItem* item = itemAtIndex(index);
    if (!item || !item->isEnabled() || !NSApp)
        return;
    // An observer of the notification or the action itself may remove the item from the menu; this
    // reference keeps it alive until sendAction returns.
    NSRef<NSMenuItem> keepAlive(item);
    postWillSendAction(*item);
    NSApp->sendAction(item->action(), item->target(), item);
}

// The item's own menu is the sender, and the item travels in the dictionary under "MenuItem".
void NSMenu::postWillSendAction(NSMenuItem& item)
{
    NSMenu* menu = item.menu();
    auto note = NSNotification::notificationWithName(NSMenuWillSendActionNotification, menu,
        NSDictionary::dictionaryWithObjectForKey(NSRef<NSObject>(&item), "MenuItem"));
    NSNotificationCenter::defaultCenter().postNotification(*note);
}

void NSMenu::addItem(NSRef<NSMenuItem> item) { insertItemAtIndex(std::move(item), numberOfItems()); }

void NSMenu::insertItemAtIndex(NSRef<NSMenuItem> item, NSInteger index)
{
    // An item belongs to one menu at a time, so it has to be removed from its old menu first. An
    // index equal to the number of items appends.
    if (!item || item->m_menu || index < 0 || index > numberOfItems())
        return;
    item->m_menu = this;
    if (item->m_submenu)
        item->m_submenu->m_supermenu = this;
    // The back pointers are set above because this move empties item.
    m_items.insert(m_items.begin() + index, std::move(item));
    postItemNotification(NSMenuDidAddItemNotification, index);
}

NSMenuItem* NSMenu::insertItemWithTitleActionKeyEquivalentAtIndex(std::string title, SEL action,
    std::string keyEquivalent, NSInteger index)
{
    if (index < 0 || index > numberOfItems())
        return nullptr;
    auto item = NSMake<NSMenuItem>(std::move(title), action, std::move(keyEquivalent));
    insertItemAtIndex(item, index);
    return item.get();
}

void NSMenu::removeItem(NSMenuItem* item)
{
    const NSInteger index = indexOfItem(item);
    if (index < 0)
        return;
    // The list may hold the last reference, so the item is kept alive while its links are cleared
    // after the erase.
    NSRef<NSMenuItem> removed = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    removed->m_menu = nullptr;
    if (removed->m_submenu && removed->m_submenu->m_supermenu == this)
        removed->m_submenu->m_supermenu = nullptr;
    // The index tells where the item was; that place may now hold the item that followed it.
    postItemNotification(NSMenuDidRemoveItemNotification, index);
}
