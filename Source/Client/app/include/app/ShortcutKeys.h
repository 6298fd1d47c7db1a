#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// A custom menu item's shortcut: one character and the modifier bits 1
// Shift, 2 Option, 4 Command, 8 Control. Keys without a printable
// character are the private-use characters U+E000 to U+E021.

bool MapSpecialKeyCodeToUniChar(uint16_t keyCode, char16_t& character);
// The shortcut character of a pressed key: special keys and letters from
// fixed tables, everything else through the current keyboard layout; true
// when the key may be a shortcut.
bool TranslateFromKeyCodeToUniChar(uint16_t keyCode, char16_t& character);
void GetGetModifierString(uint32_t modifiers, Vireo::unistring& text);
void GetSpecialKeyString(char16_t character, Vireo::unistring& text);
// The modifier symbols followed by the key's name; no text without a key.
void GetShortcutString(uint32_t modifiers, char16_t character, Vireo::unistring& text);
