/*
 * Menu in which an item titled "-" is inserted as a separator line. The action and key given with
 * it are ignored.
 */
#include "cocoa/TNXSeparatorMenu.h"

NS_DEFINE_CLASS_FACTORY(TNXSeparatorMenu, NSMenu, nullptr)

NSMenuItem* TNXSeparatorMenu::insertItemWithTitleActionKeyEquivalentAtIndex(std::string title, SEL action,
    std::string keyEquivalent, NSInteger index)
{
    if (title != "-")
        return NSMenu::insertItemWithTitleActionKeyEquivalentAtIndex(std::move(title), action, std::move(keyEquivalent), index);
    // An index equal to the item count adds at the end: with 3 items, 0 to 3 are accepted.
    if (index < 0 || index > numberOfItems())
        return nullptr;
    NSRef<NSMenuItem> separator = NSMenuItem::separatorItem();
    insertItemAtIndex(separator, index);
    return separator.get();
}
