/*
 * Numeric text field that does not take the focus itself when clicked. A click outside an edit
 * saves the shown number and asks the delegate, and selectText works only while m_allowFocus
 * grants it. The number before the edit stays in m_oldValue. When editing ends, that number comes
 * back unless Return or Enter marked the edit as committed.
 */
#include "cocoa/TNXManagedFocusTextField.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

#include <cstdlib>
#include <string>

NS_DEFINE_CLASS_FACTORY(TNXManagedFocusTextField, NSTextField, nullptr)

int64_t TNXManagedFocusTextField::shownNumber() const
{
    // Reads the leading digits only: "12abc" gives 12, and empty text gives 0. Numbers beyond the
    // 64-bit range stop at its limits.
    return std::strtoll(stringValue().c_str(), nullptr, 10);
}

void TNXManagedFocusTextField::resetCachedValue(int64_t value)
{
    m_oldValue = value;
    m_valueChanged = false;
    // Rewrites the text from the parsed number, so "007" becomes "7".
    setStringValue(std::to_string(value));
}

void TNXManagedFocusTextField::onEnterField()
{
    m_commitOnExit = false;
    resetCachedValue(shownNumber());
}

void TNXManagedFocusTextField::selectText()
{
    if (!m_allowFocus)
        return;
    // The permission is used up here, so each grant covers one call.
    m_allowFocus = false;
    NSTextField::selectText();
}

void TNXManagedFocusTextField::mouseDown(NSEvent& event)
{
    NSWindow* w = window();
    if (w && w->firstResponder() == this) {
        NSTextField::mouseDown(event);
        return;
    }
    if (!m_delegate)
        return;
    onEnterField();
    m_delegate->fieldDoesWantFocus(*this);
}

void TNXManagedFocusTextField::keyDown(NSEvent& event)
{
    const std::string& chars = event.characters();
    if (chars != "\r" && chars != "\x03") {
        NSTextField::keyDown(event);
        return;
    }
    // Return commits: the edit ends, keeping the number, which goes to the action.
    m_commitOnExit = true;
    // m_commitOnExit has to be set before this, because textDidEndEditing reads it to choose
    // between keeping and restoring.
    endEditing();
    if (isEnabled())
        sendAction(action(), target());
}

bool TNXManagedFocusTextField::textShouldChangeInRange(NSRange range, const std::u16string& replacement)
{
    // The first change begins the edit.
    if (!isEditing()) {
        // An earlier Return leaves the flag set, so a new edit has to clear it or it would count
        // as committed.
        m_commitOnExit = false;
        m_oldValue = shownNumber();
    }
    m_valueChanged = true;
    return NSTextField::textShouldChangeInRange(range, replacement);
}

bool TNXManagedFocusTextField::doCommandBySelector(SEL command)
{
    if (command != SEL("cancelOperation:"))
        return false;
    // There is no key view loop: Escape ends the edit and gives the focus up.
    endEditing();
    if (NSWindow* w = window(); w && w->firstResponder() == this)
        w->makeFirstResponder(nullptr);
    return true;
}

void TNXManagedFocusTextField::textDidEndEditing()
{
    // With 12 shown and 15 typed, Escape puts 12 back, while Return keeps 15.
    if (!m_commitOnExit && m_valueChanged)
        setStringValue(std::to_string(m_oldValue));
    m_valueChanged = false;
}
