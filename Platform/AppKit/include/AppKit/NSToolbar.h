#pragma once

#include "AppKit/NSObject.h"
#include "AppKit/NSView.h"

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

class NSToolbarItem;

// What a toolbar item's target may answer to decide whether it is enabled.
class NSToolbarItemValidation {
public:
    virtual bool validateToolbarItem(NSToolbarItem& item) = 0;

protected:
    ~NSToolbarItemValidation() = default;
};
class NSUserInterfaceValidations {
public:
    virtual bool validateUserInterfaceItem(NSObject& item) = 0;

protected:
    ~NSUserInterfaceValidations() = default;
};

// One item of a toolbar: a target and action, or a view of its own.
class NSToolbarItem : public NSObject {
    NS_DECLARE_CLASS(NSToolbarItem)
public:
    explicit NSToolbarItem(std::string identifier = {}) : m_identifier(std::move(identifier)) {}

    const std::string& itemIdentifier() const { return m_identifier; }
    // The target is not retained.
    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    NSView* view() const { return m_view.get(); }
    void setView(NSRef<NSView> view) { m_view = std::move(view); }
    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    // Asked by the toolbar before it shows the item; this one changes nothing.
    virtual void validate() {}

private:
    std::string m_identifier;
    NSObject* m_target = nullptr;
    SEL m_action;
    NSRef<NSView> m_view;
    bool m_enabled = true;
};
