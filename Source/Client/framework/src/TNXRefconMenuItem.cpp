/*
 * Lets a menu item carry a number, set through its tool tip text and read back by menu position.
 */
#include "framework/TNXRefconMenuItem.h"

#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(TNXRefconMenuItem, NSMenuItem, nullptr)

void TNXRefconMenuItem::setToolTip(const std::string& text)
{
    // Parsing stops at the first character that is no digit: "12a" gives 12, and "a" gives 0.
    m_refcon = int32_t(std::strtol(text.c_str(), nullptr, 10));
}

NSRef<TNXRefconMenuItem> TNXRefconMenuItem::copy() const
{
    auto item = NSMake<TNXRefconMenuItem>(title(), action(), keyEquivalent());
    item->setTag(tag());
    item->setKeyEquivalentModifierMask(keyEquivalentModifierMask());
    item->setEnabled(isEnabled());
    // The constructor does not take the number, so a copy would lose it without this line.
    item->m_refcon = m_refcon;
    return item;
}

int32_t CocoaMenuGetRefconData(NSMenu* menu, int position)
{
    NSMenuItem* item = menu && position >= 0 && position < menu->numberOfItems() ? menu->itemAtIndex(position) : nullptr;
    auto* refcon = NSDynamicCast<TNXRefconMenuItem>(item);
    return refcon ? refcon->refconData() : 0;
}

bool GetMenuItemRefCon2(NSMenu* menu, unsigned short position, unsigned long* refCon)
{
    // Positions count from 1 here: 3 reads index 2, while 0 becomes -1 and yields 0.
    if (refCon)
        *refCon = static_cast<unsigned long>(CocoaMenuGetRefconData(menu, int(position) - 1));
    return true;
}
