#pragma once

#include "AppKit/NSObject.h"

#include <string>
#include <vector>

// A window's toolbar: its identifier, its items' identifiers in order and
// whether it is shown. Headless, it draws nothing.
class NSToolbar : public NSObject {
    NS_DECLARE_CLASS(NSToolbar)
public:
    explicit NSToolbar(std::string identifier = {}) : m_identifier(std::move(identifier)) {}

    const std::string& identifier() const { return m_identifier; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool allowsUserCustomization() const { return m_customizable; }
    void setAllowsUserCustomization(bool allows) { m_customizable = allows; }
    const std::vector<std::string>& visibleItemIdentifiers() const { return m_items; }
    void insertItemWithItemIdentifier(std::string identifier) { m_items.push_back(std::move(identifier)); }
    bool customizationPaletteIsRunning() const { return false; }
    // Counts the validations asked for.
    void validateVisibleItems() { ++m_validations; }
    int validationCount() const { return m_validations; }

private:
    std::string m_identifier;
    std::vector<std::string> m_items;
    bool m_visible = true;
    bool m_customizable = true;
    int m_validations = 0;
};
