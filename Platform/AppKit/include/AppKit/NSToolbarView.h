#pragma once

#include "AppKit/NSMenu.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSView.h"

#include <vector>

// Shows a toolbar's items in a row: an item with a view of its own shows
// that view; another is drawn as a button with its label and sends its
// action when clicked while enabled. Spaces are 8 points, separators 12,
// flexible spaces share what is left. When the items do not fit, those of
// the lowest visibility priority (the rightmost first among equals) leave
// the row for the overflow menu behind a ">>" button at its right end. In
// the label-only display mode every item is drawn as the text of its menu
// form and sends that form's action.
class NSToolbarView : public NSView {
    NS_DECLARE_CLASS(NSToolbarView)
public:
    static constexpr double kMargin = 6;
    static constexpr double kGap = 4;

    NSToolbarView() = default;
    explicit NSToolbarView(CGRect frame) : NSView(frame) {}

    NSToolbar* toolbar() const { return m_toolbar.get(); }
    // Retained; null clears the row.
    void setToolbar(NSRef<NSToolbar> toolbar);
    // Places the items again (after the toolbar or the width changed).
    void tile();
    // The item's place in the view, empty when it is left out.
    CGRect rectOfItem(const NSToolbarItem& item) const;
    NSToolbarItem* itemAtPoint(CGPoint point) const;
    // The items that did not fit, in the toolbar's order (no spaces).
    std::vector<NSToolbarItem*> overflowItems() const;
    // Where the ">>" button is; empty when everything fits.
    CGRect overflowButtonRect() const { return m_overflowButton; }
    // The menu the button shows: each item's menu form, tagged by its place
    // among the overflow items; an item that sends nothing is disabled.
    NSRef<NSMenu> overflowMenu() const;
    // Shows that menu and sends the chosen item's action, as a click on the
    // item would. Headless, the next scripted answer names the item by tag.
    void showOverflowMenu();

    // The row's own menu: the three display modes (the one shown checked),
    // tagged by mode, and Customise Toolbar, enabled as the toolbar allows.
    static constexpr NSInteger kCustomiseTag = 100;
    NSRef<NSMenu> contextMenu() const;
    // Shows it at the point and does what is chosen; headless, the next
    // scripted answer names the entry by tag. Customising goes to the
    // window's controller when it answers runToolbarCustomizationPalette:,
    // else to the toolbar's palette.
    void showContextMenu(CGPoint point);

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    void rightMouseDown(NSEvent& event) override;

private:
    bool showsLabelsOnly() const;
    struct Placed {
        NSRef<NSToolbarItem> item;
        CGRect rect;
    };

    NSRef<NSToolbar> m_toolbar;
    std::vector<Placed> m_placed;
    std::vector<NSRef<NSToolbarItem>> m_overflow;
    CGRect m_overflowButton {};
};
