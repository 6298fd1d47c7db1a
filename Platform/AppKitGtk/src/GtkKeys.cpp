/*
 * Translates between GDK's key values and modifier bits and the characters, key codes and flags of
 * AppKit key events. One table of special keys serves both directions, and is searched before the
 * general Unicode conversion. Printable characters get their key codes from a second table. The
 * last function turns a rectangle on the screen into whole-number coordinates in the window,
 * counted from its top left.
 */
#include "AppKitGtk/GtkKeys.h"

#include "AppKit/NSEvent.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Several key values may share a character and code, as the arrows and their keypad twins do. A
// search by character stops at the first, so the main key must stand before its twin.
struct SpecialKey {
    unsigned keyval;
    char32_t character;
    unsigned short keyCode;
};

// Key codes as the program's key handling knows them; characters as the
// key events carry them (function keys in the private-use range).
constexpr SpecialKey kSpecialKeys[] = {
    { GDK_KEY_Return, U'\r', 36 },
    { GDK_KEY_KP_Enter, 0x03, 76 },
    { GDK_KEY_Tab, U'\t', 48 },
    { GDK_KEY_ISO_Left_Tab, 0x19, 48 },
    { GDK_KEY_BackSpace, 0x7f, 51 },
    { GDK_KEY_Escape, 0x1b, 53 },
    { GDK_KEY_space, U' ', 49 },
    { GDK_KEY_Delete, 0xF728, 117 },
    { GDK_KEY_KP_Delete, 0xF728, 117 },
    { GDK_KEY_Up, 0xF700, 126 },
    { GDK_KEY_Down, 0xF701, 125 },
    { GDK_KEY_Left, 0xF702, 123 },
    { GDK_KEY_Right, 0xF703, 124 },
    { GDK_KEY_KP_Up, 0xF700, 126 },
    { GDK_KEY_KP_Down, 0xF701, 125 },
    { GDK_KEY_KP_Left, 0xF702, 123 },
    { GDK_KEY_KP_Right, 0xF703, 124 },
    { GDK_KEY_Home, 0xF729, 115 },
    { GDK_KEY_End, 0xF72B, 119 },
    { GDK_KEY_Page_Up, 0xF72C, 116 },
    { GDK_KEY_Page_Down, 0xF72D, 121 },
    { GDK_KEY_Help, 0xF746, 114 },
    { GDK_KEY_F1, 0xF704, 122 },
    { GDK_KEY_F2, 0xF705, 120 },
    { GDK_KEY_F3, 0xF706, 99 },
    { GDK_KEY_F4, 0xF707, 118 },
    { GDK_KEY_F5, 0xF708, 96 },
    { GDK_KEY_F6, 0xF709, 97 },
    { GDK_KEY_F7, 0xF70A, 98 },
    { GDK_KEY_F8, 0xF70B, 100 },
    { GDK_KEY_F9, 0xF70C, 101 },
    { GDK_KEY_F10, 0xF70D, 109 },
    { GDK_KEY_F11, 0xF70E, 103 },
    { GDK_KEY_F12, 0xF70F, 111 },
};

// Letters are matched in lower case, so "A" and "a" both give 0. A character outside the table,
// such as "!", gives 0 as well, so the result alone cannot tell it from the A key.
unsigned short PrintableKeyCode(char32_t c)
{
    static constexpr struct {
        char c;
        unsigned short code;
    } kCodes[] = {
        { 'a', 0 }, { 's', 1 }, { 'd', 2 }, { 'f', 3 }, { 'h', 4 }, { 'g', 5 }, { 'z', 6 }, { 'x', 7 },
        { 'c', 8 }, { 'v', 9 }, { 'b', 11 }, { 'q', 12 }, { 'w', 13 }, { 'e', 14 }, { 'r', 15 }, { 'y', 16 },
        { 't', 17 }, { '1', 18 }, { '2', 19 }, { '3', 20 }, { '4', 21 }, { '6', 22 }, { '5', 23 }, { '=', 24 },
        { '9', 25 }, { '7', 26 }, { '-', 27 }, { '8', 28 }, { '0', 29 }, { ']', 30 }, { 'o', 31 }, { 'u', 32 },
        { '[', 33 }, { 'i', 34 }, { 'p', 35 }, { 'l', 37 }, { 'j', 38 }, { '\'', 39 }, { 'k', 40 }, { ';', 41 },
        { '\\', 42 }, { ',', 43 }, { '/', 44 }, { 'n', 45 }, { 'm', 46 }, { '.', 47 }, { '`', 50 },
    };
    // Keeps tolower within ASCII and the narrowing to char without loss.
    if (c >= 0x80)
        return 0;
    char lower = char(std::tolower(int(c)));
    for (const auto& entry : kCodes) {
        if (entry.c == lower)
            return entry.code;
    }
    return 0;
}

std::string UTF8(char32_t c)
{
    if (c == 0)
        return {};
    char buffer[8];
    // No NUL is written, so the returned length sets the end of the string.
    int n = g_unichar_to_utf8(gunichar(c), buffer);
    return std::string(buffer, size_t(n));
}

}

unsigned GTKKEY_KeyvalOfCharacter(char32_t character)
{
    // 0xF700 gives GDK_KEY_Up and not the keypad's, as that entry comes first.
    for (const SpecialKey& key : kSpecialKeys)
        if (key.character == character)
            return key.keyval;
    // The rest of the function-key range has no key here, and 0 says so.
    if (character >= 0xF700 && character <= 0xF8FF)
        return 0;
    const guint keyval = gdk_unicode_to_keyval(character);
    // "S" and "s" give the same lower-case key value, so the case of the character does not matter
    // to the caller.
    return keyval ? gdk_keyval_to_lower(keyval) : 0;
}

NSUInteger GTKKEY_ModifierFlags(unsigned state)
{
    // The keys change roles: Control becomes Command, Alt (MOD1) becomes Option, and Super becomes
    // Control. A shortcut written with Command is thus pressed with Control.
    NSUInteger flags = 0;
    if (state & GDK_SHIFT_MASK)
        flags |= NSEventModifierFlagShift;
    if (state & GDK_LOCK_MASK)
        flags |= NSEventModifierFlagCapsLock;
    if (state & GDK_CONTROL_MASK)
        flags |= NSEventModifierFlagCommand;
    if (state & GDK_MOD1_MASK)
        flags |= NSEventModifierFlagOption;
    if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK))
        flags |= NSEventModifierFlagControl;
    return flags;
}

GtkKeyTranslation GTKKEY_Translate(unsigned keyval, unsigned state)
{
    GtkKeyTranslation out;
    // Special keys return here with both strings alike, whatever modifiers are held.
    for (const SpecialKey& key : kSpecialKeys) {
        if (key.keyval == keyval) {
            out.characters = out.charactersIgnoringModifiers = UTF8(key.character);
            out.keyCode = key.keyCode;
            return out;
        }
    }
    char32_t c = gdk_keyval_to_unicode(keyval);
    // A key without a character, such as Shift by itself, returns the translation as it was
    // constructed.
    if (c == 0)
        return out;
    out.keyCode = PrintableKeyCode(c);
    out.characters = UTF8(c);
    // Without Shift the key's own character, as a key equivalent matches it.
    char32_t plain = (state & GDK_SHIFT_MASK) ? c : char32_t(gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval)));
    // With Caps Lock on and Shift up, the A key gives "A" as its characters and "a" here. With
    // Shift held both are "A". If the lowered key has no character, c is used.
    out.charactersIgnoringModifiers = UTF8(plain ? plain : c);
    return out;
}

GtkInputCursor GTKKEY_InputCursorLocation(const CGRect& screen, const CGRect& windowFrame)
{
    GtkInputCursor at;
    at.x = int(std::lround(screen.origin.x - windowFrame.origin.x));
    // Turns a y from the bottom of the screen into one from the window's top, measured to the
    // rectangle's upper edge. For a window at y 100 with height 600, and a rectangle at y 400 with
    // height 20, it is 700 - 420 = 280.
    at.y = int(std::lround(windowFrame.origin.y + windowFrame.size.height - (screen.origin.y + screen.size.height)));
    // A caret may have no width, so each side is held to at least 1.
    at.width = std::max(1, int(std::lround(screen.size.width)));
    at.height = std::max(1, int(std::lround(screen.size.height)));
    return at;
}
