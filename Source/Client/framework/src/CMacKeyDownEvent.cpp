/*
 * Presents key input through one interface, whether it comes from a native key event or from text
 * with given modifiers. The Cocoa version reads its NSEvent on demand and answers with empty text,
 * character 0 and no modifiers when it has none. Duplicate makes a separate object that refers to
 * the same native event.
 */
#include "framework/CMacKeyDownEvent.h"

#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/XTextInputEvent.h"

void CMacKeyDownEvent::DestroyInstanceFromVoidPointer(void* event)
{
    // The pointer must have been a CMacKeyDownEvent pointer when it became void, since this cast
    // cannot adjust one from a derived class.
    delete static_cast<CMacKeyDownEvent*>(event);
}

CMacCocoaKeyDownEvent::CMacCocoaKeyDownEvent(NSEvent* event)
    : m_event(event)
{
}

Vireo::unistring CMacCocoaKeyDownEvent::GetInputText() const
{
    if (!m_event)
        return {};
    return Vireo::unistring::FromUTF8(m_event->characters());
}

char16_t CMacCocoaKeyDownEvent::GetInputChar() const
{
    if (!m_event)
        return 0;
    // Option does not alter the character here, so DispatchAcceleratorMenu can compare the key and
    // test the modifiers separately.
    Vireo::unistring chars = Vireo::unistring::FromUTF8(m_event->charactersIgnoringModifiers());
    return chars.empty() ? 0 : chars[0];
}

bool CMacCocoaKeyDownEvent::GetVirtualKeyCode(unsigned int& code) const
{
    code = m_event ? m_event->keyCode() : 0;
    return true;
}

bool CMacCocoaKeyDownEvent::GetCocoaEvent(void** event) const
{
    *event = m_event.get();
    return true;
}

uint16_t CMacCocoaKeyDownEvent::GetModifiers() const
{
    if (!m_event)
        return 0;
    NSUInteger flags = m_event->modifierFlags();
    uint16_t modifiers = 0;
    // Translates flag by flag: Shift with Command gives kMacShiftKey | kMacCmdKey. Flags not
    // tested here are dropped.
    if (flags & NSEventModifierFlagShift)
        modifiers |= kMacShiftKey;
    if (flags & NSEventModifierFlagCapsLock)
        modifiers |= kMacAlphaLock;
    if (flags & NSEventModifierFlagControl)
        modifiers |= kMacControlKey;
    if (flags & NSEventModifierFlagOption)
        modifiers |= kMacOptionKey;
    if (flags & NSEventModifierFlagCommand)
        modifiers |= kMacCmdKey;
    return modifiers;
}

std::unique_ptr<CMacKeyDownEvent> CMacCocoaKeyDownEvent::Duplicate() const
{
    return std::make_unique<CMacCocoaKeyDownEvent>(m_event.get());
}

XTextInputEvent::XTextInputEvent(const Vireo::unistring& text, int modifiers, NSObject* nativeEvent)
    : m_text(text)
    , m_modifiers(modifiers)
    , m_nativeEvent(nativeEvent)
{
}

char16_t XTextInputEvent::GetInputChar() const
{
    return m_text.empty() ? 0 : m_text[0];
}

bool XTextInputEvent::GetCocoaEvent(void** event) const
{
    *event = m_nativeEvent.get();
    // False means the text came without a native event, and *event is then null.
    return m_nativeEvent != nullptr;
}

std::unique_ptr<CMacKeyDownEvent> XTextInputEvent::Duplicate() const
{
    return std::make_unique<XTextInputEvent>(m_text, m_modifiers, m_nativeEvent.get());
}
