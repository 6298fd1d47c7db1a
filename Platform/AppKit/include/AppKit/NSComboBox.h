#pragma once

#include "AppKit/NSTextField.h"

#include <vector>

// A text field with a list of values to pick from.
class NSComboBox : public NSTextField {
    NS_DECLARE_CLASS(NSComboBox)
public:
    NSInteger numberOfItems() const { return NSInteger(m_values.size()); }
    const std::string* itemAtIndex(NSInteger index) const;
    void addItemWithObjectValue(std::string value) { m_values.push_back(std::move(value)); }
    bool replaceItemAtIndex(NSInteger index, std::string value);
    void removeAllItems();
    NSInteger indexOfSelectedItem() const { return m_selected; }
    // Also shows the item's text.
    void selectItemAtIndex(NSInteger index);

private:
    std::vector<std::string> m_values;
    NSInteger m_selected = -1;
};
