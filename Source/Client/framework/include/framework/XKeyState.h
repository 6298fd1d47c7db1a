#pragma once

#include "framework/CMacKeyDownEvent.h"

#include <array>
#include <cstdint>

// Platform-neutral key types.
enum XKeyDownType : unsigned {
    kXKeyOrdinary = 0,
    kXKeyNull = 1,
    kXKeyPageUp = 2,
    kXKeyPageDown = 3,
    kXKeyEnd = 4,
    kXKeyHome = 5,
    kXKeyLeftArrow = 6,
    kXKeyUpArrow = 7,
    kXKeyRightArrow = 8,
    kXKeyDownArrow = 9,
    kXKeyForwardDelete = 11,
    kXKeyDelete = 12,
    kXKeyClear = 13,
    kXKeyEscape = 14,
    kXKeyEnter = 15,
    kXKeyReturn = 16,
    kXKeyTab = 17,
    kXKeySpace = 18,
    kXKeyHelp = 19,
    kXKeyF1 = 20, // F1 to F19 are 20 to 38
    kXKeyF19 = 38,
};

// Platform-neutral modifier bits.
enum : int {
    kXShiftKey = 0x1,
    kXCapsLockKey = 0x2,
    kXControlKey = 0x4,
    kXOptionKey = 0x8,
    kXCommandKey = 0x10,
};

unsigned XGetKeyDownType(const CMacKeyDownEvent& event);
inline bool XIsDeleteKey(unsigned type)
{
    return type == kXKeyForwardDelete || type == kXKeyDelete || type == kXKeyClear;
}

// The keyboard map: 128 keys, bit keyCode mod 8 of byte keyCode / 8.
using XKeyMap = std::array<uint8_t, 16>;
bool XKeyMapHasKey(const XKeyMap& map, unsigned short keyCode);

// Whether the key with that virtual key code is held now (58 is Option).
bool XKeyState(unsigned short keyCode);
// The platform-neutral bits, resp. the event modifiers, of the held keys.
int GetCurrentModifierKeys();
int GetKeyEventModifierKeys();
int ConvertToXplatModifierKeys(int eventModifiers);

namespace XEvt {
// The microsecond clock in ticks of 1/60 second.
uint32_t TickCount();
}
