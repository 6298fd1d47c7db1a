#pragma once

#include "AppKit/NSNotification.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSView.h"

#include <optional>
#include <string>
#include <vector>

class NSMenu;

// Posted by a menu after an item was added, removed or changed (title,
// key equivalent, enabled flag, state, submenu); the user information holds
// the item's position under "NSMenuItemIndex".
inline const NSNotificationName NSMenuDidAddItemNotification = "NSMenuDidAddItemNotification";
inline const NSNotificationName NSMenuDidRemoveItemNotification = "NSMenuDidRemoveItemNotification";
inline const NSNotificationName NSMenuDidChangeItemNotification = "NSMenuDidChangeItemNotification";
// Posted with the item's menu as object and the item under "MenuItem"
// before a chosen item's action is sent.
inline const NSNotificationName NSMenuWillSendActionNotification = "NSMenuWillSendActionNotification";
// A menu of the bar (object: the main menu) or a context menu (object: that
// menu) opens.
inline const NSNotificationName NSMenuDidBeginTrackingNotification = "NSMenuDidBeginTrackingNotification";
inline const std::string NSMenuItemIndexKey = "NSMenuItemIndex";

// The faces of a styled item title.
struct NSTitleAttributes {
    // Empty: the menu font's family; 0: its size.
    std::string fontFamily;
    double pointSize = 0;
    bool bold = false;
    // The slant of the glyphs (0.2 for the program's italic).
    double obliqueness = 0;
    bool underline = false;
    bool strikethrough = false;
    friend bool operator==(const NSTitleAttributes&, const NSTitleAttributes&) = default;
};

// One item: title, tag (the program's command id), key equivalent and the
// action sent to the target (null target: along the responder chain).
class NSMenuItem : public NSObject {
    NS_DECLARE_CLASS(NSMenuItem)
public:
    NSMenuItem() = default;
    NSMenuItem(std::string title, SEL action, std::string keyEquivalent)
        : m_title(std::move(title)), m_action(action), m_keyEquivalent(std::move(keyEquivalent)) {}
    ~NSMenuItem() override;
    static NSRef<NSMenuItem> separatorItem();

    // A new item like this one, its submenu copied too; no view, no menu.
    NSRef<NSMenuItem> copy() const;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    // A title drawn in its own faces; plain titles have none.
    const std::optional<NSTitleAttributes>& titleAttributes() const { return m_titleAttributes; }
    void setAttributedTitle(std::string title, NSTitleAttributes attributes);
    NSInteger tag() const { return m_tag; }
    void setTag(NSInteger tag) { m_tag = tag; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    const std::string& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::string key);
    NSUInteger keyEquivalentModifierMask() const { return m_keyMask; }
    void setKeyEquivalentModifierMask(NSUInteger mask);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSeparatorItem() const { return m_separator; }
    // The check mark: 0 off, 1 on.
    NSInteger state() const { return m_state; }
    void setState(NSInteger state);
    // How many steps the title is drawn in from the left (0 to 15).
    NSInteger indentationLevel() const { return m_indentationLevel; }
    void setIndentationLevel(NSInteger level);

    // A view shown in place of the title (a palette in a menu); it takes
    // the item's clicks itself.
    NSView* view() const { return m_view.get(); }
    void setView(NSRef<NSView> view);

    NSMenu* submenu() const { return m_submenu.get(); }
    void setSubmenu(NSRef<NSMenu> menu);
    bool hasSubmenu() const { return m_submenu != nullptr; }
    NSMenu* menu() const { return m_menu; }
    // The modifiers the key equivalent asks for: its mask, and Shift for an
    // upper-case letter.
    NSUInteger effectiveKeyEquivalentModifiers() const;
    // Whether a key press (its characters without modifiers and its
    // modifier flags) is this item's key equivalent.
    bool matchesKeyEquivalent(const std::string& charactersIgnoringModifiers, NSUInteger modifierFlags) const;

private:
    friend class NSMenu;
    // Tells the menu that holds the item.
    void changed();
    std::string m_title;
    std::optional<NSTitleAttributes> m_titleAttributes;
    NSInteger m_tag = 0;
    SEL m_action;
    NSObject* m_target = nullptr;
    std::string m_keyEquivalent;
    NSUInteger m_keyMask = 1 << 20;
    bool m_enabled = true;
    bool m_separator = false;
    NSInteger m_state = 0;
    NSInteger m_indentationLevel = 0;
    NSRef<NSMenu> m_submenu;
    NSRef<NSView> m_view;
    NSMenu* m_menu = nullptr;
};

class NSMenu : public NSObject {
    NS_DECLARE_CLASS(NSMenu)
public:
    NSMenu() = default;
    explicit NSMenu(std::string title) : m_title(std::move(title)) {}
    ~NSMenu() override;

    // A new menu of the same class with copies of the items (submenus
    // copied too), the title and the delegate.
    NSRef<NSMenu> copy() const;
    // The position of the item in this menu, or -1.
    NSInteger indexOfItem(const NSMenuItem* item) const;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    NSInteger numberOfItems() const { return NSInteger(m_items.size()); }
    const std::vector<NSRef<NSMenuItem>>& itemArray() const { return m_items; }
    NSMenuItem* itemAtIndex(NSInteger index) const;
    // Searches this menu only, as Cocoa does.
    NSMenuItem* itemWithTag(NSInteger tag) const;
    NSMenuItem* itemWithTitle(const std::string& title) const;
    // The first item, in this menu or below it, whose key equivalent the
    // key press is.
    NSMenuItem* itemWithKeyEquivalent(const std::string& charactersIgnoringModifiers, NSUInteger modifierFlags) const;
    void addItem(NSRef<NSMenuItem> item);
    // Nothing for an index past the end or an item of another menu.
    void insertItemAtIndex(NSRef<NSMenuItem> item, NSInteger index);
    // The new item, or null for an index past the end.
    virtual NSMenuItem* insertItemWithTitleActionKeyEquivalentAtIndex(std::string title, SEL action,
        std::string keyEquivalent, NSInteger index);
    void removeItem(NSMenuItem* item);
    // Sends the item's action to its target with the item as sender.
    void performActionForItemAtIndex(NSInteger index);
    // Tells the observers that the item's action is about to be sent.
    static void postWillSendAction(NSMenuItem& item);
    // Ends the tracking of the open menu: whoever shows it closes it
    // (cancelTracking), and asks whether it was told to (isTrackingCancelled).
    void cancelTracking() { m_trackingCancelled = true; }
    bool isTrackingCancelled() const { return m_trackingCancelled; }
    void resetTrackingCancelled() { m_trackingCancelled = false; }
    NSMenu* supermenu() const { return m_supermenu; }
    // The delegate is not retained.
    NSObject* delegate() const { return m_delegate; }
    void setDelegate(NSObject* delegate) { m_delegate = delegate; }

private:
    friend class NSMenuItem;
    // Posts the notification when someone observes this menu.
    void postItemNotification(const NSNotificationName& name, NSInteger index);
    std::string m_title;
    std::vector<NSRef<NSMenuItem>> m_items;
    NSMenu* m_supermenu = nullptr;
    NSObject* m_delegate = nullptr;
    bool m_trackingCancelled = false;
};
