/*
 * Checks keyboard layouts, the translation of key codes into text, and the list of input sources
 * with its selection rules. The selected layout, the selected source and the registered input
 * methods are state shared by the whole process, so the tests select a layout again before they
 * end, and the last one also clears the registrations. Key translation goes through Typed, which
 * selects a layout, fetches its key data and passes that to UCKeyTranslate.
 */
#include "Carbon/TextInputSources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the key types in the layout, or "" when nothing.
std::u16string Typed(const char* layout, uint16_t keyCode, uint32_t modifiers = 0, uint32_t options = 0,
    uint32_t* dead = nullptr)
{
    // The layout stays selected after the return, so a test that uses this helper has to reset it.
    TISSelectKeyboardLayout(layout);
    const UCKeyboardLayout* keys
        = TISGetInputSourceProperty(TISCopyCurrentKeyboardLayoutInputSource(), kTISPropertyUnicodeKeyLayoutData);
    EXPECT_NE(keys, nullptr) << layout;
    // Without a caller's state each call starts with no dead key pending. A test that follows a
    // dead key over several calls passes its own variable through dead.
    uint32_t state = 0;
    UniChar buffer[4] {};
    // Starts above the four units the buffer holds, so a plausible length can only have come from
    // UCKeyTranslate.
    UniCharCount length = 9;
    EXPECT_EQ(UCKeyTranslate(keys, keyCode, kUCKeyActionDisplay, modifiers, LMGetKbdType(), options,
                  dead ? dead : &state, 4, &length, buffer),
        noErr);
    return std::u16string(buffer, length);
}

TEST(TextInputSourcesTest, KeysTypeWhatTheirLayoutPlacesThere)
{
    // Key codes name a place on the keyboard, not a letter: key 27 types a hyphen in us but ß in
    // de, where the hyphen is on key 44. Modifier value 2 selects the shifted character, turning a
    // into A on key 0.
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
    // The first call types nothing and leaves the dead key in the state. The second is given that
    // same state with the mask that ignores dead keys: it types the accent at once and must also
    // clear the state to 0.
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
    // A current source object still exists for an unknown name; only its key data is missing, so
    // callers have to check the property for null.
    EXPECT_EQ(TISGetInputSourceProperty(TISCopyCurrentKeyboardLayoutInputSource(), kTISPropertyUnicodeKeyLayoutData),
        nullptr);
    UniChar buffer[2];
    // Set to a nonzero value so the check below proves that a failed translation resets the length
    // to 0.
    UniCharCount length = 5;
    EXPECT_EQ(UCKeyTranslate(nullptr, 0, kUCKeyActionDisplay, 0, 0, 0, nullptr, 2, &length, buffer),
        kUCKeyTranslateFailed);
    EXPECT_EQ(length, 0u);
    TISSelectKeyboardLayout("");
}

}

TEST(TextInputSourcesTest, InputMethodsAreSourcesOnceRegisteredAndSelectable)
{
    // Clears what earlier tests in the process may have registered; otherwise the count of one
    // source below would depend on the order of the tests.
    TISRemoveRegisteredInputSources();
    TISSelectKeyboardLayout("");
    auto all = TISCreateInputSourceList({});
    ASSERT_EQ(all.size(), 1u) << "only the layout until an input method registers";
    EXPECT_EQ(all[0]->GetID(), "org.xkb.keylayout.us");
    EXPECT_TRUE(all[0]->IsASCIICapable());
    EXPECT_EQ(TISCopyInputSourceForLanguage("en"), all[0]);
    EXPECT_EQ(TISCopyInputSourceForLanguage("ja"), nullptr);

    // Both modes serve Japanese, so the lookup by language is decided by the order of
    // registration, and Hiragana comes first.
    TISRegisterInputSource({ "jp.example.ime.Japanese.Hiragana", kTISTypeKeyboardInputMode, "mode.hiragana", { "ja" }, false });
    TISRegisterInputSource({ "jp.example.ime.Japanese.Katakana", kTISTypeKeyboardInputMode, "mode.katakana", { "ja" }, false });
    // The conditions of a filter add up: both modes match the type, and the mode ID narrows the
    // list to one.
    TISInputSourceFilter byMode;
    byMode.type = kTISTypeKeyboardInputMode;
    byMode.inputModeID = "mode.katakana";
    auto katakana = TISCreateInputSourceList(byMode);
    ASSERT_EQ(katakana.size(), 1u);
    EXPECT_EQ(TISCopyInputSourceForLanguage("ja")->GetInputModeID(), "mode.hiragana") << "the first for the language";

    EXPECT_EQ(TISSelectInputSource(katakana[0]), noErr);
    EXPECT_EQ(TISCopyCurrentKeyboardInputSource(), katakana[0]);
    EXPECT_EQ(TISCopyCurrentASCIICapableKeyboardInputSource()->GetID(), "org.xkb.keylayout.us")
        << "an input mode that types kana is not ASCII-capable";
    EXPECT_EQ(TISCopyCurrentKeyboardLayoutInputSource()->LayoutName(), "us") << "the layout stays under the mode";
    // Has the right type but was never registered. This refusal and the one for null leave the
    // earlier selection in place, as the check after them shows.
    auto stranger = std::make_shared<TISInputSource>(TISInputSourceDescription { "x.y.z.w", kTISTypeKeyboardInputMode, "", {}, false });
    EXPECT_EQ(TISSelectInputSource(stranger), paramErr) << "only installed sources are selected";
    EXPECT_EQ(TISSelectInputSource(nullptr), paramErr);
    EXPECT_EQ(TISCopyCurrentKeyboardInputSource(), katakana[0]);
    EXPECT_EQ(TISSelectInputSource(TISCopyCurrentKeyboardLayoutInputSource()), noErr);
    EXPECT_EQ(TISCopyCurrentKeyboardInputSource()->GetID(), "org.xkb.keylayout.us") << "the layout again";

    // A layout that types no Latin letters is not ASCII-capable.
    TISSelectKeyboardLayout("ru");
    // With ru selected the current layout and the ASCII-capable source differ: the latter falls
    // back to us.
    EXPECT_FALSE(TISCopyCurrentKeyboardLayoutInputSource()->IsASCIICapable());
    EXPECT_EQ(TISCopyCurrentASCIICapableKeyboardInputSource()->GetID(), "org.xkb.keylayout.us");
    EXPECT_EQ(TISCopyCurrentKeyboardLayoutInputSource()->GetLanguages(), std::vector<std::string> { "ru" });
    TISSelectKeyboardLayout("");
    TISRemoveRegisteredInputSources();
    EXPECT_EQ(TISCreateInputSourceList({}).size(), 1u);

    // The language is the part before the first underscore or hyphen, in lower case, so haw_US
    // gives haw. A single letter, or a part with a digit as in 1a_b, is no language and gives an
    // empty result.
    for (auto [locale, language] : { std::pair { "ja_JP", "ja" }, { "de-CH", "de" }, { "EN", "en" }, { "", "" },
             { "x", "" }, { "1a_b", "" }, { "haw_US", "haw" }, { "en_US.UTF-8", "en" } })
        EXPECT_EQ(TISCanonicalLanguageIdentifier(locale), language) << locale;
}
