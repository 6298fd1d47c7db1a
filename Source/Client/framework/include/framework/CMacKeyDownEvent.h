#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>

// Event modifiers of key events.
enum : uint16_t {
    kMacCmdKey = 0x100,
    kMacShiftKey = 0x200,
    kMacAlphaLock = 0x400,
    kMacOptionKey = 0x800,
    kMacControlKey = 0x1000,
};

// The abstract key-down event: typed text, first character, virtual key
// code and modifier keys.
class CMacKeyDownEvent {
public:
    virtual ~CMacKeyDownEvent() = default;
    virtual Vireo::unistring GetInputText() const = 0;
    virtual char16_t GetInputChar() const = 0;
    // False when the event has no key code (text from an input method).
    virtual bool GetVirtualKeyCode(unsigned int& code) const = 0;
    bool IsShiftKeyDown() const { return (GetModifiers() & kMacShiftKey) != 0; }
    bool IsCommandKeyDown() const { return (GetModifiers() & kMacCmdKey) != 0; }
    bool IsOptionKeyDown() const { return (GetModifiers() & kMacOptionKey) != 0; }
    bool IsControlKeyDown() const { return (GetModifiers() & kMacControlKey) != 0; }
    // The native event (an NSEvent*), false when there is none.
    virtual bool GetCocoaEvent(void** event) const = 0;
    virtual uint16_t GetModifiers() const = 0;
    virtual std::unique_ptr<CMacKeyDownEvent> Duplicate() const = 0;

    // Deletes a key event handed around as an untyped pointer; null does nothing.
    static void DestroyInstanceFromVoidPointer(void* event);
};
