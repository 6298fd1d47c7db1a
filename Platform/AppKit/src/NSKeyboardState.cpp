/*
 * Remembers which keys are held down, as learned from the events passed to noteEvent. The state is
 * one bit per key code, shared by the whole process and guarded by a mutex. reset clears it all at
 * once.
 */
#include "AppKit/NSKeyboardState.h"

#include "AppKit/NSEvent.h"

#include <bitset>
#include <mutex>

namespace {

constexpr size_t kKeyCodes = 128;

struct ModifierKey {
    unsigned short keyCode;
    NSUInteger flag;
};

// Virtual key codes of the modifier keys and the flags that say they are held.
constexpr ModifierKey kModifierKeys[] = {
    { 55, NSEventModifierFlagCommand },
    { 56, NSEventModifierFlagShift },
    { 57, NSEventModifierFlagCapsLock },
    { 58, NSEventModifierFlagOption },
    { 59, NSEventModifierFlagControl },
};

std::mutex gLock;
std::bitset<kKeyCodes> gDown;

}

bool NSKeyboardState::isKeyDown(unsigned short keyCode)
{
    // The bitset has no bit for codes from 128 up and its test would throw, so they count as not
    // down.
    if (keyCode >= kKeyCodes)
        return false;
    std::lock_guard lock(gLock);
    return gDown.test(keyCode);
}

void NSKeyboardState::noteEvent(const NSEvent& event)
{
    std::lock_guard lock(gLock);
    switch (event.type()) {
    case NSEventTypeKeyDown:
    case NSEventTypeKeyUp:
        if (event.keyCode() < kKeyCodes)
            gDown.set(event.keyCode(), event.type() == NSEventTypeKeyDown);
        break;
    // With only Shift and Option flagged, bits 56 and 58 are set and 55, 57 and 59 cleared, so a
    // release that went unnoticed is corrected by the next modifier event.
    case NSEventTypeFlagsChanged:
        // Every modifier event carries the whole modifier state.
        for (const ModifierKey& k : kModifierKeys)
            gDown.set(k.keyCode, (event.modifierFlags() & k.flag) != 0);
        break;
    default:
        break;
    }
}

void NSKeyboardState::reset()
{
    std::lock_guard lock(gLock);
    gDown.reset();
}
