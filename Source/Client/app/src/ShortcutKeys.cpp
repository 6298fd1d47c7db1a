/*
 * Turns key codes into shortcut characters and shortcuts into display text. Special keys get
 * private-use characters from 0xE000 on, kept in one table that is searched by key code when a key
 * is translated and indexed by character when it is named. Remaining keys go through a fixed
 * letter table and then the current keyboard layout. GetShortcutString joins the modifier symbols
 * and the key's name.
 */
#include "app/ShortcutKeys.h"

#include "framework/XResString.h"

#include "Carbon/TextInputSources.h"

#include <array>
#include <string_view>

namespace {

constexpr int16_t kStrings = 329;
constexpr char16_t kFirstSpecial = 0xE000, kLastNamed = 0xE020, kKeypadEnter = 0xE021;

struct SpecialKey {
    char16_t character;
    int keyCode; // -1: no key on this keyboard
    int16_t nameString; // 0: the symbol names it
    char16_t symbol;
};

// Rows must stay in character order without gaps, because GetSpecialKeyString uses character -
// 0xE000 as the index: 0xE009 reads row 9. A new row in the middle would shift the names of all
// that follow.
constexpr std::array<SpecialKey, 34> kSpecialKeys { {
    { 0xE000, 116, 1444, 0 }, { 0xE001, 121, 1445, 0 }, { 0xE002, 119, 1446, 0 }, { 0xE003, 115, 1447, 0 },
    { 0xE004, 123, 0, u'\u2190' }, { 0xE005, 126, 0, u'\u2191' }, { 0xE006, 124, 0, u'\u2192' },
    { 0xE007, 125, 0, u'\u2193' }, { 0xE008, -1, 1452, 0 }, { 0xE009, 117, 1453, 0 }, { 0xE00A, 114, 1454, 0 },
    { 0xE00B, 122, 1455, 0 }, { 0xE00C, 120, 1456, 0 }, { 0xE00D, 99, 1457, 0 }, { 0xE00E, 118, 1458, 0 },
    { 0xE00F, 96, 1459, 0 }, { 0xE010, 97, 1460, 0 }, { 0xE011, 98, 1461, 0 }, { 0xE012, 100, 1462, 0 },
    { 0xE013, 101, 1463, 0 }, { 0xE014, 109, 1464, 0 }, { 0xE015, 103, 1465, 0 }, { 0xE016, 111, 1466, 0 },
    { 0xE017, 105, 1467, 0 }, { 0xE018, 107, 1468, 0 }, { 0xE019, 113, 1469, 0 }, { 0xE01A, 51, 0, u'\u232B' },
    { 0xE01B, 71, 1471, 0 }, { 0xE01C, 53, 1472, 0 }, { 0xE01D, 48, 1473, 0 }, { 0xE01E, 49, 1474, 0 },
    { 0xE01F, 36, 1475, 0 }, { 0xE020, -1, 1476, 0 }, { 0xE021, 76, 0, 0 },
} };

// The ANSI letters by key code; "." for the keys between them.
constexpr std::u16string_view kAnsiLetters = u"ASDFHGZXCV.BQWERYT.............OU.IP.LJ.K....NM";
// The position in the string is the key code, so one letter too many or too few would shift the
// rest. The length and three spot checks catch that at build time.
static_assert(kAnsiLetters.size() == 47 && kAnsiLetters[31] == u'O' && kAnsiLetters[40] == u'K' && kAnsiLetters[46] == u'M');

bool IsShortcutCharacter(char16_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return true;
    return std::u16string_view(u"',-./;=[\\]`").find(c) != std::u16string_view::npos;
}

}

bool MapSpecialKeyCodeToUniChar(uint16_t keyCode, char16_t& character)
{
    for (const SpecialKey& key : kSpecialKeys) {
        // A uint16_t code cannot equal -1, so rows without a key do not match here.
        if (key.keyCode == int(keyCode)) {
            character = key.character;
            return true;
        }
    }
    return false;
}

bool TranslateFromKeyCodeToUniChar(uint16_t keyCode, char16_t& character)
{
    if (MapSpecialKeyCodeToUniChar(keyCode, character))
        return true;
    character = 0;
    // These letters depend on the key's position and not on the active layout. Code 0 gives "A",
    // while code 10 holds "." and goes on to the layout below.
    if (keyCode < kAnsiLetters.size() && kAnsiLetters[keyCode] != u'.') {
        character = kAnsiLetters[keyCode];
        return true;
    }
    TISInputSourceRef source = TISCopyCurrentKeyboardLayoutInputSource();
    const UCKeyboardLayout* layout = TISGetInputSourceProperty(source, kTISPropertyUnicodeKeyLayoutData);
    if (!layout)
        return false;
    uint32_t deadKeys = 0;
    UniChar typed[4];
    UniCharCount length = 0;
    // Dead keys are switched off so that a key yields its character at once. A key that gives no
    // character or more than one unit is refused.
    if (UCKeyTranslate(layout, keyCode, kUCKeyActionDisplay, 0, LMGetKbdType(), kUCKeyTranslateNoDeadKeysMask,
            &deadKeys, 4, &length, typed)
            != noErr
        || length != 1)
        return false;
    char16_t c = Vireo::unistring(std::u16string(1, typed[0])).Lowercase().str()[0];
    // Some Japanese layouts give the yen sign where others give a backslash. It is mapped to the
    // backslash, which IsShortcutCharacter accepts.
    if (c == u'\u00A5')
        c = u'\\';
    character = c;
    // A refused character is still left in the output, so callers must go by the result.
    return IsShortcutCharacter(c);
}

void GetGetModifierString(uint32_t modifiers, Vireo::unistring& text)
{
    // The tests run in the order in which macOS shows modifiers, not in bit order: 5 gives the
    // shift symbol followed by the command symbol.
    std::u16string symbols;
    if (modifiers & 8)
        symbols += u'^';
    if (modifiers & 2)
        symbols += u'\u2325';
    if (modifiers & 1)
        symbols += u'\u21E7';
    if (modifiers & 4)
        symbols += u'\u2318';
    text = Vireo::unistring(symbols);
}

void GetSpecialKeyString(char16_t character, Vireo::unistring& text)
{
    // The text is left as it was. GetShortcutString passes a new string, so this key adds no name
    // after the modifiers.
    if (character == kKeypadEnter)
        return;
    if (character < kFirstSpecial || character > kLastNamed) {
        text = Vireo::unistring(std::u16string(1, character));
        return;
    }
    const SpecialKey& key = kSpecialKeys[size_t(character - kFirstSpecial)];
    text = key.nameString ? XGetResString(kStrings, key.nameString) : Vireo::unistring(std::u16string(1, key.symbol));
}

void GetShortcutString(uint32_t modifiers, char16_t character, Vireo::unistring& text)
{
    // Without a character there is no shortcut, so the text is cleared even when modifiers are
    // set.
    if (!character) {
        text = Vireo::unistring();
        return;
    }
    GetGetModifierString(modifiers, text);
    Vireo::unistring name;
    GetSpecialKeyString(character, name);
    text = Vireo::unistring(text.str() + name.str());
}
