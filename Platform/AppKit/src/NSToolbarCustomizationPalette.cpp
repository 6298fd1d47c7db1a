#include "AppKit/NSToolbarCustomizationPalette.h"

#include "AppKit/NSToolbar.h"

#include <algorithm>
#include <deque>

namespace {

std::deque<NSToolbarCustomizationPalette::Answer>& Answers()
{
    static std::deque<NSToolbarCustomizationPalette::Answer> answers;
    return answers;
}

}

NSToolbarCustomizationPalette::NSToolbarCustomizationPalette(NSToolbar& toolbar)
    : m_toolbar(toolbar), m_items(toolbar.visibleItemIdentifiers()), m_displayMode(toolbar.displayMode())
{
    if (m_displayMode == NSToolbar::kDisplayModeDefault)
        m_displayMode = NSToolbar::kDisplayModeIconAndLabel;
    if (NSToolbarDelegate* delegate = toolbar.delegate()) {
        m_allowed = delegate->toolbarAllowedItemIdentifiers(toolbar);
        m_defaults = delegate->toolbarDefaultItemIdentifiers(toolbar);
    }
}

std::string NSToolbarCustomizationPalette::labelOf(const std::string& identifier) const
{
    if (identifier == NSToolbar::kSpaceItemIdentifier)
        return "Space";
    if (identifier == NSToolbar::kFlexibleSpaceItemIdentifier)
        return "Flexible Space";
    if (identifier == NSToolbar::kSeparatorItemIdentifier)
        return "Separator";
    NSToolbarDelegate* delegate = m_toolbar.delegate();
    NSRef<NSToolbarItem> item = delegate ? delegate->toolbarItemForItemIdentifier(m_toolbar, identifier, false) : nullptr;
    if (!item)
        return identifier;
    if (!item->paletteLabel().empty())
        return item->paletteLabel();
    return item->label().empty() ? identifier : item->label();
}

bool NSToolbarCustomizationPalette::repeatable(const std::string& identifier) const
{
    return identifier == NSToolbar::kSpaceItemIdentifier || identifier == NSToolbar::kFlexibleSpaceItemIdentifier
        || identifier == NSToolbar::kSeparatorItemIdentifier;
}

bool NSToolbarCustomizationPalette::insertItem(const std::string& identifier, size_t index)
{
    if (index > m_items.size() || std::find(m_allowed.begin(), m_allowed.end(), identifier) == m_allowed.end())
        return false;
    if (!repeatable(identifier) && std::find(m_items.begin(), m_items.end(), identifier) != m_items.end())
        return false;
    m_items.insert(m_items.begin() + long(index), identifier);
    return true;
}

bool NSToolbarCustomizationPalette::removeItem(size_t index)
{
    if (index >= m_items.size())
        return false;
    m_items.erase(m_items.begin() + long(index));
    return true;
}

bool NSToolbarCustomizationPalette::moveItem(size_t from, size_t to)
{
    if (from >= m_items.size() || to >= m_items.size())
        return false;
    std::string moved = m_items[from];
    m_items.erase(m_items.begin() + long(from));
    m_items.insert(m_items.begin() + long(to), std::move(moved));
    return true;
}

bool NSToolbarCustomizationPalette::setDisplayMode(NSUInteger mode)
{
    if (mode < NSToolbar::kDisplayModeIconAndLabel || mode > NSToolbar::kDisplayModeLabelOnly)
        return false;
    m_displayMode = mode;
    return true;
}

void NSToolbarCustomizationPalette::done()
{
    m_toolbar.setItemIdentifiers(m_items);
    // The default mode shows icon and text: only a real change lays the
    // window out again.
    const NSUInteger shown = m_toolbar.displayMode() == NSToolbar::kDisplayModeDefault
        ? NSUInteger(NSToolbar::kDisplayModeIconAndLabel) : m_toolbar.displayMode();
    if (shown != m_displayMode)
        m_toolbar.setDisplayMode(m_displayMode);
    // Stored as chosen even when the toolbar was replaced while the palette
    // ran, so the one that took its place can read it.
    if (m_toolbar.autosavesConfiguration() && !m_toolbar.identifier().empty())
        NSToolbar::SaveItemIdentifiers(m_toolbar.identifier(), m_items);
}

void NSToolbarCustomizationPalette::pushAnswer(Answer answer) { Answers().push_back(std::move(answer)); }

std::optional<NSToolbarCustomizationPalette::Answer> NSToolbarCustomizationPalette::popAnswer()
{
    if (Answers().empty())
        return std::nullopt;
    Answer answer = std::move(Answers().front());
    Answers().pop_front();
    return answer;
}
