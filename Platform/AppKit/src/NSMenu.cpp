#include "AppKit/NSMenu.h"

#include <algorithm>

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
