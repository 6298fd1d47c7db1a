#pragma once

#include "AppKit/NSImage.h"
#include "AppKit/NSToolbar.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TNToolbar;

// Describes the items of one mode's toolbar and, as the toolbar's
// delegate, builds a fresh item from a description whenever one is asked
// for. The order of the add calls is the order of both lists.
class TNToolbarManager : public NSToolbarDelegate {
public:
    using ViewCreationBlock = std::function<NSRef<NSView>()>;

    struct Item {
        std::string identifier;
        bool autoValidates = false;
        std::string image;
        std::string label;
        std::string paletteLabel;
        std::string toolTip;
        NSInteger priority = 0;
        NSObject* target = nullptr;
        SEL action;
        ViewCreationBlock creationBlock;
        std::string menuText;
    };

    // An image button; it validates through its target.
    void addToolbarItemWithImage(const std::string& image, const std::string& identifier, const std::string& label,
        const std::string& paletteLabel, const std::string& toolTip, NSObject* target, SEL action, bool isDefault,
        NSInteger priority);
    // An item whose view the block makes; with menu text, the text-only form shows it.
    void addToolbarItemWithIdentifier(const std::string& identifier, const std::string& label,
        const std::string& paletteLabel, const std::string& toolTip, NSObject* target, SEL action, bool isDefault,
        NSInteger priority, const std::string& menuText, ViewCreationBlock block);
    void addAutoValidatingToolbarItemWithIdentifier(const std::string& identifier, const std::string& label,
        const std::string& paletteLabel, const std::string& toolTip, NSObject* target, SEL action, bool isDefault,
        NSInteger priority, ViewCreationBlock block);
    // Spaces and separators: add puts them in the default list only, allow
    // in the allowed list only.
    void addToolbarSeparator() { m_defaults.push_back(NSToolbar::kSeparatorItemIdentifier); }
    void addToolbarSpace() { m_defaults.push_back(NSToolbar::kSpaceItemIdentifier); }
    void addToolbarFlexibleSpace() { m_defaults.push_back(NSToolbar::kFlexibleSpaceItemIdentifier); }
    void allowToolbarSeparator() { m_allowed.push_back(NSToolbar::kSeparatorItemIdentifier); }
    void allowToolbarSpace() { m_allowed.push_back(NSToolbar::kSpaceItemIdentifier); }
    void allowToolbarFlexibleSpace() { m_allowed.push_back(NSToolbar::kFlexibleSpaceItemIdentifier); }

    NSRef<TNToolbar> createToolbarWithIdentifier(const std::string& identifier, bool customizable);
    NSRef<NSToolbarItem> toolbarItemFromInfo(const Item& info) const;

    NSRef<NSToolbarItem> toolbarItemForItemIdentifier(NSToolbar& toolbar, const std::string& identifier,
        bool willBeInserted) override;
    std::vector<std::string> toolbarDefaultItemIdentifiers(NSToolbar&) override { return m_defaults; }
    std::vector<std::string> toolbarAllowedItemIdentifiers(NSToolbar&) override { return m_allowed; }

private:
    void add(Item item, bool isDefault);

    std::map<std::string, Item> m_items;
    std::vector<std::string> m_allowed;
    std::vector<std::string> m_defaults;
};
