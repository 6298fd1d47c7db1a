#pragma once

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButtonCell.h"

#include <vector>

// A pop-up menu button: a list of items with one selected. Its string
// value is the selected item's title.
class NSPopUpButton : public NSButton {
    NS_DECLARE_CLASS(NSPopUpButton)
public:
    struct Item {
        std::string title;
        bool enabled = true;
        bool separator = false;
        int indentation = 0;
        std::string keyEquivalent;
        // Not offered in the menu; the button still shows it when selected.
        bool hidden = false;
    };

    NSInteger numberOfItems() const { return NSInteger(m_items.size()); }
    const Item* itemAtIndex(NSInteger index) const;
    void addItemWithTitle(std::string title);
    void addSeparator();
    void setItems(std::vector<Item> items);
    bool setItemTitle(NSInteger index, std::string title);
    bool setItemEnabled(NSInteger index, bool enabled);
    void removeAllItems();
    void removeItemAtIndex(NSInteger index);

    // -1 when nothing is selected.
    NSInteger indexOfSelectedItem() const { return m_selected; }
    void selectItemAtIndex(NSInteger index);

    std::string stringValue() const override;
    void setStringValue(std::string) override {}

    // A click keeps the selection and sends the action; tests pick an item
    // with selectItemAtIndex first, as choosing from the menu does.
    void performClick(NSObject* sender) override;
    // With a presenter the user chooses from the items' menu: the item
    // chosen is selected and the action sent; a dismissed menu changes
    // nothing. Headless it is a click.
    void mouseDown(NSEvent& event) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

    // The cell that draws the title; null draws it plainly.
    NSPopUpButtonCell* cell() const { return m_cell.get(); }
    void setCell(NSRef<NSPopUpButtonCell> cell) { m_cell = std::move(cell); }

private:
    std::vector<Item> m_items;
    NSRef<NSPopUpButtonCell> m_cell;
    NSInteger m_selected = -1;
};
