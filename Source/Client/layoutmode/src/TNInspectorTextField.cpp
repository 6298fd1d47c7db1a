/*
 * A text field that commits its text on Return, Enter, Tab or request by ending the edit, which
 * sends its action, and that stays empty while the selection's values differ.
 */
#include "layoutmode/TNInspectorTextField.h"

#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS_FACTORY(TNInspectorTextField, NSTextField, nullptr)

bool TNInspectorTextField::commitEditing()
{
    // While the action is being sent, m_committing makes a nested call return at once instead of
    // ending the edit twice.
    if (!isEditing() || m_committing)
        return true;
    return endEditing();
}

void TNInspectorTextField::keyDown(NSEvent& event)
{
    const std::string& chars = event.charactersIgnoringModifiers().empty() ? event.characters()
                                                                            : event.charactersIgnoringModifiers();
    if ((chars == "\r" || chars == "\x03") && isEditing()) {
        endEditing();
        return;
    }
    // Unlike Return, Tab is still passed on to the base class after the edit has ended.
    if (chars == "\t" && isEditing())
        endEditing();
    NSTextField::keyDown(event);
}

bool TNInspectorTextField::setValueForBinding(const std::string& binding, NSObject* value)
{
    if (binding == "value" && value == NSMultipleValuesMarker()) {
        setStringValue({});
        return true;
    }
    return NSTextField::setValueForBinding(binding, value);
}

void TNInspectorTextField::textDidEndEditing()
{
    m_committing = true;
    sendAction(action(), target());
    m_committing = false;
}
