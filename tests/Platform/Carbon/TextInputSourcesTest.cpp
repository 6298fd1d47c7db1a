#include "Carbon/TextInputSources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the key types in the layout, or "" when nothing.
std::u16string Typed(const char* layout, uint16_t keyCode, uint32_t modifiers = 0, uint32_t options = 0,
    uint32_t* dead = nullptr)
{
    TISSelectKeyboardLayout(layout);
    const UCKeyboardLayout* keys
        = TISGetInputSourceProperty(TISCopyCurrentKeyboardLayoutInputSource(), kTISPropertyUnicodeKeyLayoutData);
    EXPECT_NE(keys, nullptr) << layout;
    uint32_t state = 0;
    UniChar buffer[4] {};
    UniCharCount length = 9;
    EXPECT_EQ(UCKeyTranslate(keys, keyCode, kUCKeyActionDisplay, modifiers, LMGetKbdType(), options,
                  dead ? dead : &state, 4, &length, buffer),
        noErr);
    return std::u16string(buffer, length);
}

TEST(TextInputSourcesTest, KeysTypeWhatTheirLayoutPlacesThere)
{
    struct Case {
        const char* layout;
        uint16_t keyCode;
        uint32_t modifiers;
        const char16_t* typed;
    };
    for (Case c : {
             Case { "us", 0, 0, u"a" },
             Case { "us", 0, 2, u"A" },
             Case { "de", 6, 0, u"y" },
             Case { "fr", 12, 0, u"a" },
             Case { "us", 27, 0, u"-" },
             Case { "de", 27, 0, u"\u00DF" },
             Case { "us", 18, 2, u"!" },
             Case { "de", 44, 0, u"-" },
             Case { "us", 49, 0, u" " },
             Case { "us", 122, 0, u"" }, // F1 types nothing
         }) {
        SCOPED_TRACE(testing::Message() << c.layout << " key " << c.keyCode);
        EXPECT_EQ(Typed(c.layout, c.keyCode, c.modifiers), std::u16string(c.typed));
    }
    TISSelectKeyboardLayout("");
    EXPECT_EQ(TISCopyCurrentKeyboardLayoutInputSource()->LayoutName(), "us");
}

TEST(TextInputSourcesTest, DeadKeysWaitUnlessTheyAreIgnored)
{
    uint32_t dead = 0;
    EXPECT_EQ(Typed("de", 24, 0, 0, &dead), u"");
    EXPECT_NE(dead, 0u);
    EXPECT_EQ(Typed("de", 24, 0, kUCKeyTranslateNoDeadKeysMask, &dead), u"\u00B4");
    EXPECT_EQ(dead, 0u);
    TISSelectKeyboardLayout("");
}

TEST(TextInputSourcesTest, AnUnknownLayoutHasNoKeyDataAndTranslationFails)
{
    TISSelectKeyboardLayout("no-such-layout");
    EXPECT_EQ(TISGetInputSourceProperty(TISCopyCurrentKeyboardLayoutInputSource(), kTISPropertyUnicodeKeyLayoutData),
        nullptr);
    UniChar buffer[2];
    UniCharCount length = 5;
    EXPECT_EQ(UCKeyTranslate(nullptr, 0, kUCKeyActionDisplay, 0, 0, 0, nullptr, 2, &length, buffer),
        kUCKeyTranslateFailed);
    EXPECT_EQ(length, 0u);
    TISSelectKeyboardLayout("");
}

}
