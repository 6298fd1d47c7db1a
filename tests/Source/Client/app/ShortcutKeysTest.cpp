/*
 * Checks both directions of menu shortcuts: a key code under a selected keyboard layout turned
 * into a shortcut character, and a modifier mask with such a character turned into display text.
 */
#include "app/ShortcutKeys.h"

#include "Carbon/TextInputSources.h"

#include <gtest/gtest.h>

namespace {

// The character is expected even when result is false: German key 27 is refused yet still reports
// its ß, and key 200 reports 0.
struct KeyCase {
    const char* layout;
    uint16_t keyCode;
    bool result;
    char16_t character;
};

TEST(ShortcutKeysTest, KeysBecomeShortcutCharactersByTableOrLayout)
{
    for (KeyCase c : {
             KeyCase { "us", 122, true, 0xE00B }, // F1
             KeyCase { "us", 51, true, 0xE01A }, // Delete
             KeyCase { "us", 76, true, 0xE021 }, // keypad Enter
             KeyCase { "us", 0, true, u'A' },
             KeyCase { "de", 6, true, u'Z' }, // letters keep their ANSI place
             KeyCase { "fr", 12, true, u'Q' },
             KeyCase { "us", 27, true, u'-' },
             KeyCase { "us", 41, true, u';' },
             KeyCase { "us", 18, true, u'1' },
             KeyCase { "de", 44, true, u'-' }, // punctuation follows the layout
             KeyCase { "de", 43, true, u',' },
             KeyCase { "de", 27, false, u'\u00DF' },
             KeyCase { "de", 41, false, u'\u00F6' },
             KeyCase { "de", 24, false, u'\u00B4' }, // a dead key types its accent
             KeyCase { "jp", 93, true, u'\\' }, // the yen key records a backslash
             KeyCase { "us", 200, false, 0 },
         }) {
        SCOPED_TRACE(testing::Message() << c.layout << " key " << c.keyCode);
        TISSelectKeyboardLayout(c.layout);
        // No row expects this start value, so a translation that leaves the output unwritten
        // fails.
        char16_t character = 0x1234;
        EXPECT_EQ(TranslateFromKeyCodeToUniChar(c.keyCode, character), c.result);
        EXPECT_EQ(int(character), int(c.character));
    }
    TISSelectKeyboardLayout("");
}

TEST(ShortcutKeysTest, ShortcutTextsShowModifierSymbolsThenTheKey)
{
    struct Case {
        uint32_t modifiers;
        char16_t character;
        const char16_t* text;
    };
    // The mask adds 1 for Shift, 2 for Option, 4 for Command and 8 for Control; 15 shows all four,
    // in the order Control, Option, Shift, Command.
    for (Case c : {
             Case { 4, u'S', u"\u2318S" },
             Case { 15, 0xE00B, u"^\u2325\u21E7\u2318F1" },
             Case { 1 | 4, 0xE004, u"\u21E7\u2318\u2190" },
             Case { 8, 0xE01A, u"^\u232B" },
             Case { 4, 0xE000, u"\u2318Page Up" },
             Case { 2, 0xE019, u"\u2325F15" },
             Case { 4, 0xE021, u"\u2318" }, // keypad Enter has no name
             Case { 4, 0, u"" },
         }) {
        SCOPED_TRACE(c.modifiers);
        // The old text must be replaced, even by an empty one when the character is 0.
        Vireo::unistring text = u"old";
        GetShortcutString(c.modifiers, c.character, text);
        EXPECT_EQ(text, Vireo::unistring(c.text));
    }
    // Here a key without a name leaves the text as it was.
    Vireo::unistring kept = u"kept";
    GetSpecialKeyString(0xE021, kept);
    EXPECT_EQ(kept, Vireo::unistring(u"kept"));
}

}
