#include "AppKit/NSMenu.h"

#include "AppKit/NSApplication.h"

#include "AppKit/NSEvent.h"

#include <algorithm>
#include <cctype>

NS_DEFINE_CLASS_FACTORY(NSMenuItem, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(NSMenu, NSObject, nullptr)

NSRef<NSMenuItem> NSMenuItem::separatorItem()
{
    auto item = NSMake<NSMenuItem>();
    item->m_separator = true;
    item->m_enabled = false;
    return item;
}

void NSMenuItem::setSubmenu(NSRef<NSMenu> menu)
{
    if (m_submenu)
        m_submenu->m_supermenu = nullptr;
    m_submenu = std::move(menu);
    if (m_submenu)
        m_submenu->m_supermenu = m_menu;
}

namespace {

constexpr NSUInteger kKeyEquivalentModifiers
    = NSEventModifierFlagShift | NSEventModifierFlagControl | NSEventModifierFlagOption | NSEventModifierFlagCommand;

bool IsUpperLetter(const std::string& key) { return key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0])); }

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
    if (IsUpperLetter(m_keyEquivalent))
        mask |= NSEventModifierFlagShift;
    return mask;
}

bool NSMenuItem::matchesKeyEquivalent(const std::string& charactersIgnoringModifiers, NSUInteger modifierFlags) const
{
    if (m_separator || m_keyEquivalent.empty() || charactersIgnoringModifiers.empty())
        return false;
    if ((modifierFlags & kKeyEquivalentModifiers) != effectiveKeyEquivalentModifiers())
        return false;
    return Lower(m_keyEquivalent) == Lower(charactersIgnoringModifiers);
}

NSMenu::~NSMenu()
{
    for (const NSRef<NSMenuItem>& item : m_items) {
        item->m_menu = nullptr;
        if (item->m_submenu)
            item->m_submenu->m_supermenu = nullptr;
    }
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

NSMenuItem::~NSMenuItem()
{
    if (m_view)
        m_view->setEnclosingMenuItem(nullptr);
}

void NSMenuItem::setView(NSRef<NSView> view)
{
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
    NSRef<NSMenuItem> keepAlive(item);
    NSApp->sendAction(item->action(), item->target(), item);
}

void NSMenu::addItem(NSRef<NSMenuItem> item) { insertItemAtIndex(std::move(item), numberOfItems()); }

void NSMenu::insertItemAtIndex(NSRef<NSMenuItem> item, NSInteger index)
{
    if (!item || item->m_menu || index < 0 || index > numberOfItems())
        return;
    item->m_menu = this;
    if (item->m_submenu)
        item->m_submenu->m_supermenu = this;
    m_items.insert(m_items.begin() + index, std::move(item));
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
    std::erase_if(m_items, [item](const NSRef<NSMenuItem>& i) {
        if (i.get() != item)
            return false;
        i->m_menu = nullptr;
        if (i->m_submenu)
            i->m_submenu->m_supermenu = nullptr;
        return true;
    });
}
