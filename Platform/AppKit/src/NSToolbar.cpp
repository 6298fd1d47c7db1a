#include "AppKit/NSToolbar.h"

#include "AppKit/NSToolbarCustomizationPalette.h"
#include "AppKit/NSToolbarPaletteView.h"

#include "AppKit/NSUserDefaults.h"

#include <algorithm>
#include <sstream>

NS_DEFINE_CLASS(NSToolbar, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(NSToolbarItem, NSObject, nullptr)

namespace {

bool IsStandardItem(const std::string& identifier)
{
    return identifier == NSToolbar::kSpaceItemIdentifier || identifier == NSToolbar::kFlexibleSpaceItemIdentifier
        || identifier == NSToolbar::kSeparatorItemIdentifier;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

}

std::vector<std::string> NSToolbar::visibleItemIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const auto& item : m_items)
        identifiers.push_back(item->itemIdentifier());
    return identifiers;
}

bool NSToolbar::isAllowed(const std::string& identifier)
{
    if (!m_delegate)
        return true;
    const std::vector<std::string> allowed = m_delegate->toolbarAllowedItemIdentifiers(*this);
    return std::find(allowed.begin(), allowed.end(), identifier) != allowed.end();
}

NSRef<NSToolbarItem> NSToolbar::makeItem(const std::string& identifier, bool willBeInserted)
{
    NSRef<NSToolbarItem> item = IsStandardItem(identifier) || !m_delegate
        ? NSMake<NSToolbarItem>(identifier)
        : m_delegate->toolbarItemForItemIdentifier(*this, identifier, willBeInserted);
    if (item)
        item->m_toolbar = this;
    return item;
}

void NSToolbar::setDelegate(NSToolbarDelegate* delegate)
{
    m_delegate = delegate;
    if (!delegate)
        return;
    std::vector<std::string> identifiers = delegate->toolbarDefaultItemIdentifiers(*this);
    if (m_autosaves) {
        std::vector<std::string> saved = SavedItemIdentifiers(m_identifier);
        if (!saved.empty())
            identifiers = std::move(saved);
        // Only a mode the toolbar knows is taken.
        const std::string mode = NSUserDefaults::standardUserDefaults().stringForKey(DisplayModeKey(m_identifier));
        if (mode.size() == 1 && mode[0] >= '0' && mode[0] <= '3')
            m_displayMode = NSUInteger(mode[0] - '0');
    }
    m_items.clear();
    const std::vector<std::string> defaults = delegate->toolbarDefaultItemIdentifiers(*this);
    for (const std::string& identifier : identifiers) {
        // A saved identifier the delegate no longer knows is left out.
        const bool known = isAllowed(identifier)
            || std::find(defaults.begin(), defaults.end(), identifier) != defaults.end();
        if (!known)
            continue;
        if (NSRef<NSToolbarItem> item = makeItem(identifier, true))
            m_items.push_back(item);
    }
}

void NSToolbar::setDisplayMode(NSUInteger mode)
{
    m_displayMode = mode;
    if (m_autosaves && !m_identifier.empty())
        NSUserDefaults::standardUserDefaults().setStringForKey(std::to_string(mode), DisplayModeKey(m_identifier));
}

void NSToolbar::insertItemWithItemIdentifier(std::string identifier, size_t index)
{
    if (m_delegate && !isAllowed(identifier))
        return;
    NSRef<NSToolbarItem> item = makeItem(identifier, true);
    if (!item)
        return;
    m_items.insert(m_items.begin() + std::ptrdiff_t(std::min(index, m_items.size())), item);
    saveConfiguration();
}

void NSToolbar::removeItemAtIndex(size_t index)
{
    if (index >= m_items.size())
        return;
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
    saveConfiguration();
}

void NSToolbar::setItemIdentifiers(const std::vector<std::string>& identifiers)
{
    if (!allowsUserCustomization())
        return;
    m_items.clear();
    for (const std::string& identifier : identifiers) {
        if (m_delegate && !isAllowed(identifier))
            continue;
        if (NSRef<NSToolbarItem> item = makeItem(identifier, true))
            m_items.push_back(item);
    }
    saveConfiguration();
}

void NSToolbar::runCustomizationPalette(NSObject*)
{
    if (!allowsUserCustomization() || m_paletteRunning)
        return;
    NSRef<NSToolbar> keepAlive(this);
    m_paletteRunning = true;
    NSToolbarCustomizationPalette palette(*this);
    // A script's answer works it; else the kit shows it, through the
    // presenter when there is one.
    std::optional<NSToolbarCustomizationPalette::Answer> answer = NSToolbarCustomizationPalette::popAnswer();
    const bool done = answer ? (*answer)(palette) : NSToolbarPaletteView::runModal(palette);
    m_paletteRunning = false;
    if (done)
        palette.done();
}

void NSToolbar::saveConfiguration() const
{
    if (!m_autosaves || m_identifier.empty())
        return;
    SaveItemIdentifiers(m_identifier, visibleItemIdentifiers());
}

std::vector<std::string> NSToolbar::SavedItemIdentifiers(const std::string& identifier)
{
    return SplitLines(NSUserDefaults::standardUserDefaults().stringForKey(ConfigurationKey(identifier)));
}

void NSToolbar::SaveItemIdentifiers(const std::string& identifier, const std::vector<std::string>& identifiers)
{
    std::string text;
    for (const std::string& item : identifiers)
        text += item + "\n";
    NSUserDefaults::standardUserDefaults().setStringForKey(text, ConfigurationKey(identifier));
}

void NSToolbar::validateVisibleItems()
{
    ++m_validations;
    // An item may change the list while it validates.
    const std::vector<NSRef<NSToolbarItem>> items = m_items;
    for (const auto& item : items)
        item->validate();
}
