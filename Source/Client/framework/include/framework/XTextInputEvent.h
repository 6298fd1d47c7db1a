/*
 * Presents a finished piece of text, its modifiers and the native event behind it through the
 * CMacKeyDownEvent interface, so readers take the text itself and are told that no key code
 * exists.
 */
#pragma once

#include "framework/CMacKeyDownEvent.h"

#include "AppKit/NSObject.h"

// Text from an input method, seen as a key-down event without a key code.
class XTextInputEvent : public CMacKeyDownEvent {
public:
    XTextInputEvent(const Vireo::unistring& text, int modifiers, NSObject* nativeEvent);

    Vireo::unistring GetInputText() const override { return m_text; }
    char16_t GetInputChar() const override;
    // Leaves the argument unwritten, so a caller must test the result before reading the code.
    bool GetVirtualKeyCode(unsigned int&) const override { return false; }
    bool GetCocoaEvent(void** event) const override;
    // Keeps the low 16 bits of the stored 32.
    uint16_t GetModifiers() const override { return static_cast<uint16_t>(m_modifiers); }
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override;

private:
    Vireo::unistring m_text;
    int32_t m_modifiers;
    NSRef<NSObject> m_nativeEvent;
};
