/*
 * Keeps a list of strings beside the text of a field; each index passes through one bounds check,
 * and choosing an entry copies its text into the field.
 */
#include "AppKit/NSComboBox.h"

NS_DEFINE_CLASS_FACTORY(NSComboBox, NSTextField, nullptr)

const std::string* NSComboBox::itemAtIndex(NSInteger index) const
{
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    return &m_values[size_t(index)];
}

bool NSComboBox::replaceItemAtIndex(NSInteger index, std::string value)
{
    if (!itemAtIndex(index))
        return false;
    m_values[size_t(index)] = std::move(value);
    return true;
}

void NSComboBox::removeAllItems()
{
    setNeedsDisplay(true);
    m_values.clear();
    m_selected = -1;
}

void NSComboBox::selectItemAtIndex(NSInteger index)
{
    setNeedsDisplay(true);
    const std::string* value = itemAtIndex(index);
    // An index out of range clears the selection but leaves the field's text as it was.
    m_selected = value ? index : -1;
    if (value)
        setStringValue(*value);
}
