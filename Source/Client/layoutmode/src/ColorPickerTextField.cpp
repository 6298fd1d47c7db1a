#include "layoutmode/ColorPickerTextField.h"

#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS(ColorPickerTextField, NSTextField, nullptr)

bool ColorPickerTextField::doCommandBySelector(SEL command)
{
    return m_commandDelegate && m_commandDelegate->controlTextViewDoCommandBySelector(*this, command);
}

void ColorPickerTextField::keyDown(NSEvent& event)
{
    if (event.characters() == "\r" && !(event.modifierFlags() & NSEventModifierFlagCommand)) {
        NSRef<ColorPickerTextField> keep(this);
        // The choice may close the palette and take the field out of its window.
        if (doCommandBySelector("insertNewline:") || !window())
            return;
    }
    NSTextField::keyDown(event);
}
