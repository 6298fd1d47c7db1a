/*
 * Classifies pressed keys, reports held keys and modifiers, and supplies a tick count. A key's
 * type comes from its virtual key code if the table lists it, and otherwise from the typed
 * character. The modifier functions share one table that pairs each key code with two flag values.
 */
#include "framework/XKeyState.h"

#include "AppKit/NSKeyboardState.h"
#include "Plinth/MicroTick.h"
#include "Plinth/UnicodeCategory.h"

namespace {

struct KeyCodeType {
    unsigned short code;
    unsigned type;
};

// Virtual key codes of the keyboard.
constexpr KeyCodeType kKeyCodeTypes[] = {
    { 36, kXKeyReturn }, { 48, kXKeyTab }, { 49, kXKeySpace }, { 51, kXKeyDelete }, { 53, kXKeyEscape },
    { 71, kXKeyClear }, { 76, kXKeyEnter }, { 114, kXKeyHelp }, { 115, kXKeyHome }, { 116, kXKeyPageUp },
    { 117, kXKeyForwardDelete }, { 119, kXKeyEnd }, { 121, kXKeyPageDown }, { 123, kXKeyLeftArrow },
    { 124, kXKeyRightArrow }, { 125, kXKeyDownArrow }, { 126, kXKeyUpArrow },
    { 122, 20 }, { 120, 21 }, { 99, 22 }, { 118, 23 }, { 96, 24 }, { 97, 25 }, { 98, 26 }, { 100, 27 },
    { 101, 28 }, { 109, 29 }, { 103, 30 }, { 111, 31 }, { 105, 32 }, { 107, 33 }, { 113, 34 }, { 106, 35 },
    { 64, 36 }, { 79, 37 }, { 80, 38 },
};

unsigned TypeOfChar(char16_t c)
{
    switch (c) {
    case 0: return kXKeyNull;
    case 8: return kXKeyDelete;
    case 9: return kXKeyTab;
    case 13: return kXKeyReturn;
    case 27: return kXKeyEscape;
    case 32:
    case 160: return kXKeySpace;
    case 127: return kXKeyForwardDelete;
    default: break;
    }
    // Other Unicode spaces, such as the em space U+2003, count as the space key too.
    return Vireo::Unicode::GetCategory(c) == Vireo::Unicode::kSpaceSeparator ? kXKeySpace : kXKeyOrdinary;
}

// The keys held now, as the platform's keyboard state has them.
XKeyMap ReadKeyMap()
{
    XKeyMap map {};
    for (unsigned short code = 0; code < map.size() * 8; ++code) {
        // One bit per key: code 56 is bit 0 of byte 7. XKeyMapHasKey reads the same layout.
        if (NSKeyboardState::isKeyDown(code))
            map[code / 8] |= uint8_t(1u << (code % 8));
    }
    return map;
}

struct ModifierKey {
    unsigned short code;
    int xplat;
    int event;
};

constexpr ModifierKey kModifierKeys[] = {
    { 56, kXShiftKey, kMacShiftKey },
    { 57, kXCapsLockKey, kMacAlphaLock },
    { 59, kXControlKey, kMacControlKey },
    { 58, kXOptionKey, kMacOptionKey },
    { 55, kXCommandKey, kMacCmdKey },
};

}

unsigned XGetKeyDownType(const CMacKeyDownEvent& event)
{
    unsigned int code = 0;
    // The code has to come first: function keys are known only by code, as TypeOfChar has no case
    // for them.
    if (event.GetVirtualKeyCode(code)) {
        for (const KeyCodeType& k : kKeyCodeTypes) {
            if (k.code == code)
                return k.type;
        }
    }
    return TypeOfChar(event.GetInputChar());
}

bool XKeyMapHasKey(const XKeyMap& map, unsigned short keyCode)
{
    // Codes beyond the map count as not pressed instead of reading past its end.
    if (keyCode >= map.size() * 8)
        return false;
    return (map[keyCode / 8] >> (keyCode % 8)) & 1;
}

bool XKeyState(unsigned short keyCode)
{
    return XKeyMapHasKey(ReadKeyMap(), keyCode);
}

int GetCurrentModifierKeys()
{
    int keys = 0;
    for (const ModifierKey& k : kModifierKeys) {
        // Each test reads the keyboard anew, so the result reflects keys held during the call.
        if (XKeyState(k.code))
            keys |= k.xplat;
    }
    return keys;
}

// Gives event-style flags, but from the keys held now, not from a stored event.
int GetKeyEventModifierKeys()
{
    int keys = 0;
    for (const ModifierKey& k : kModifierKeys) {
        if (XKeyState(k.code))
            keys |= k.event;
    }
    return keys;
}

// Works on the given flags alone, without reading the keyboard; bits that have no table entry are
// dropped.
int ConvertToXplatModifierKeys(int eventModifiers)
{
    int keys = 0;
    for (const ModifierKey& k : kModifierKeys) {
        if (eventModifiers & k.event)
            keys |= k.xplat;
    }
    return keys;
}

namespace XEvt {

uint32_t TickCount()
{
    // Ticks run at sixty a second, so 1000 ms gives 60.
    auto ms = static_cast<uint32_t>(Vireo::MicroTick::CurrentMicroSec() / 1000);
    // Widened before multiplying, so the count does not wrap after 8.3 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms) * 6 / 100);
}

}
