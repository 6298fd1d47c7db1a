#pragma once

#include "AppKit/NSMenu.h"

// A menu that takes an item titled "-" as a separator, as the nibs' pop-up
// lists write them.
class TNXSeparatorMenu : public NSMenu {
    NS_DECLARE_CLASS(TNXSeparatorMenu)
public:
    using NSMenu::NSMenu;

    NSMenuItem* insertItemWithTitleActionKeyEquivalentAtIndex(std::string title, SEL action, std::string keyEquivalent,
        NSInteger index) override;
};
