#pragma once

#include "AppKit/NSMenu.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSView.h"

#include <string>
#include <vector>

class NSToolbar;
class NSToolbarItem;

// Answers a toolbar's questions: the items it starts with, those it may
// hold, and a new item for an identifier (null when it has none).
class NSToolbarDelegate {
public:
    virtual NSRef<NSToolbarItem> toolbarItemForItemIdentifier(NSToolbar& toolbar, const std::string& identifier,
        bool willBeInserted) = 0;
    virtual std::vector<std::string> toolbarDefaultItemIdentifiers(NSToolbar& toolbar) = 0;
    virtual std::vector<std::string> toolbarAllowedItemIdentifiers(NSToolbar& toolbar) = 0;

protected:
    ~NSToolbarDelegate() = default;
};

// A window's toolbar: its identifier, its items in order and whether it is
// shown. With a delegate its items come from the delegate: the saved
// configuration when it autosaves one, else the default list; a user's
// changes are saved under the identifier.
class NSToolbar : public NSObject {
    NS_DECLARE_CLASS(NSToolbar)
public:
    static constexpr const char* kSpaceItemIdentifier = "NSToolbarSpaceItem";
    static constexpr const char* kFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";
    static constexpr const char* kSeparatorItemIdentifier = "NSToolbarSeparatorItem";
    enum SizeMode : NSUInteger { kSizeModeDefault = 0, kSizeModeRegular = 1, kSizeModeSmall = 2 };
    // In the label-only mode every item shows as the text of its menu form.
    enum DisplayMode : NSUInteger {
        kDisplayModeDefault = 0,
        kDisplayModeIconAndLabel = 1,
        kDisplayModeIconOnly = 2,
        kDisplayModeLabelOnly = 3,
    };

    explicit NSToolbar(std::string identifier = {}) : m_identifier(std::move(identifier)) {}

    const std::string& identifier() const { return m_identifier; }
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual bool allowsUserCustomization() const { return m_customizable; }
    void setAllowsUserCustomization(bool allows) { m_customizable = allows; }
    bool autosavesConfiguration() const { return m_autosaves; }
    void setAutosavesConfiguration(bool autosaves) { m_autosaves = autosaves; }
    NSUInteger sizeMode() const { return m_sizeMode; }
    virtual void setSizeMode(NSUInteger mode) { m_sizeMode = mode; }
    NSUInteger displayMode() const { return m_displayMode; }
    // Saved under the identifier when the toolbar autosaves, and read back
    // with its items.
    virtual void setDisplayMode(NSUInteger mode);
    // Not retained; setting one builds the items.
    NSToolbarDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSToolbarDelegate* delegate);

    const std::vector<NSRef<NSToolbarItem>>& items() const { return m_items; }
    std::vector<std::string> visibleItemIdentifiers() const;
    // Without a delegate the item is a plain one of that identifier.
    void insertItemWithItemIdentifier(std::string identifier) { insertItemWithItemIdentifier(std::move(identifier), m_items.size()); }
    void insertItemWithItemIdentifier(std::string identifier, size_t index);
    void removeItemAtIndex(size_t index);
    // The user's customisation: items by identifier, kept when allowed.
    void setItemIdentifiers(const std::vector<std::string>& identifiers);
    bool customizationPaletteIsRunning() const { return m_paletteRunning; }
    // The user's palette of the allowed and default items (add, remove,
    // reorder, display mode, Done) in a modal window the kit draws; nothing
    // when the toolbar may not be customised or its palette runs already.
    void runCustomizationPalette(NSObject* sender = nullptr);
    void setCustomizationPaletteIsRunning(bool running) { m_paletteRunning = running; }
    // The user-defaults key of the saved configuration.
    std::string configurationKey() const { return ConfigurationKey(m_identifier); }
    static std::string ConfigurationKey(const std::string& identifier) { return "NSToolbar Configuration " + identifier; }
    static std::string DisplayModeKey(const std::string& identifier) { return ConfigurationKey(identifier) + " Display Mode"; }
    // The item identifiers saved for a toolbar (none when nothing is
    // saved), and saving them.
    static std::vector<std::string> SavedItemIdentifiers(const std::string& identifier);
    static void SaveItemIdentifiers(const std::string& identifier, const std::vector<std::string>& identifiers);
    // Asks every item to validate itself; counted.
    void validateVisibleItems();
    int validationCount() const { return m_validations; }

private:
    NSRef<NSToolbarItem> makeItem(const std::string& identifier, bool willBeInserted);
    bool isAllowed(const std::string& identifier);
    void saveConfiguration() const;

    std::string m_identifier;
    std::vector<NSRef<NSToolbarItem>> m_items;
    NSToolbarDelegate* m_delegate = nullptr;
    bool m_visible = true;
    bool m_customizable = true;
    bool m_autosaves = false;
    bool m_paletteRunning = false;
    NSUInteger m_sizeMode = kSizeModeDefault;
    NSUInteger m_displayMode = kDisplayModeDefault;
    int m_validations = 0;
};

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
    // The toolbar that made it, not retained; null for an item of none.
    NSToolbar* toolbar() const { return m_toolbar; }
    // The target is not retained.
    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    NSView* view() const { return m_view.get(); }
    void setView(NSRef<NSView> view) { m_view = std::move(view); }
    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    const std::string& paletteLabel() const { return m_paletteLabel; }
    void setPaletteLabel(std::string label) { m_paletteLabel = std::move(label); }
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(std::string tip) { m_toolTip = std::move(tip); }
    // The item in the text-only and overflow menus; without one, the label.
    NSMenuItem* menuFormRepresentation() const { return m_menuForm.get(); }
    void setMenuFormRepresentation(NSRef<NSMenuItem> item) { m_menuForm = std::move(item); }
    const std::string& menuFormTitle() const { return m_menuForm ? m_menuForm->title() : m_label; }
    NSInteger visibilityPriority() const { return m_priority; }
    void setVisibilityPriority(NSInteger priority) { m_priority = priority; }
    // Asked by the toolbar before it shows the item; this one changes nothing.
    virtual void validate() {}

private:
    friend class NSToolbar;
    std::string m_identifier;
    NSToolbar* m_toolbar = nullptr;
    NSObject* m_target = nullptr;
    SEL m_action;
    NSRef<NSView> m_view;
    bool m_enabled = true;
    std::string m_label;
    std::string m_paletteLabel;
    std::string m_toolTip;
    NSRef<NSMenuItem> m_menuForm;
    NSInteger m_priority = 0;
};
