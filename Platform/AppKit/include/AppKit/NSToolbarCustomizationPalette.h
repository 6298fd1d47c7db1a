#pragma once

#include "AppKit/NSObject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class NSToolbar;

// What the customisation palette of a toolbar edits: the items the
// toolbar's delegate allows, its default set and the items the toolbar is
// to show, which Done hands back to the toolbar. The kit shows it in a
// window of its own (NSToolbarPaletteView); a scripted answer can work it
// in place of the user.
class NSToolbarCustomizationPalette {
public:
    explicit NSToolbarCustomizationPalette(NSToolbar& toolbar);

    NSToolbar& toolbar() const { return m_toolbar; }
    const std::vector<std::string>& allowedItemIdentifiers() const { return m_allowed; }
    const std::vector<std::string>& defaultItemIdentifiers() const { return m_defaults; }
    const std::vector<std::string>& itemIdentifiers() const { return m_items; }
    // The name an item shows in the palette (its palette label, else its label).
    std::string labelOf(const std::string& identifier) const;

    // Edits; each answers false and changes nothing when it cannot be done
    // (an identifier the toolbar does not allow, an index out of range). An
    // item other than a space or separator is on the toolbar at most once.
    bool insertItem(const std::string& identifier, size_t index);
    bool removeItem(size_t index);
    bool moveItem(size_t from, size_t to);
    void useDefaultSet() { m_items = m_defaults; }
    // How the toolbar is to show its items (icon and text, icon only, text
    // only); starts as the toolbar shows them, and Done hands it over. A
    // mode that is none of these is refused.
    NSUInteger displayMode() const { return m_displayMode; }
    bool setDisplayMode(NSUInteger mode);
    // Done: the toolbar takes the items, and they are saved under its
    // identifier when it autosaves.
    void done();

    // Tests and scripts without a presenter: the next palette run is worked
    // by the answer, then ends with Done unless it answers false (Cancel).
    using Answer = std::function<bool(NSToolbarCustomizationPalette&)>;
    static void pushAnswer(Answer answer);
    static std::optional<Answer> popAnswer();

private:
    bool repeatable(const std::string& identifier) const;

    NSToolbar& m_toolbar;
    std::vector<std::string> m_allowed;
    std::vector<std::string> m_defaults;
    std::vector<std::string> m_items;
    NSUInteger m_displayMode = 0;
};
