/*
 * Feeds hand-built key events to KeystrokeTrigger and checks the text and modifier bits that come
 * back. Key stands in for a real event: its text, optional key code and modifiers are fixed at
 * construction, so no window or system event is involved. The first test runs a table of keys
 * through the static MapEventToString; the second covers command keys and the modifier sum through
 * a trigger object as well.
 */
#include "framework/CMacKeyDownEvent.h"
#include "docwindow/KeystrokeTrigger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class Key : public CMacKeyDownEvent {
public:
    Key(std::u16string text, std::optional<unsigned> code, uint16_t modifiers = 0)
        : m_text(std::move(text)), m_code(code), m_modifiers(modifiers) {}
    Vireo::unistring GetInputText() const override { return m_text; }
    char16_t GetInputChar() const override { return m_text.empty() ? 0 : m_text[0]; }
    // Without a code the argument is left untouched and false is returned, so a caller must test
    // the result before using it.
    bool GetVirtualKeyCode(unsigned int& code) const override
    {
        if (m_code)
            code = *m_code;
        return m_code.has_value();
    }
    bool GetCocoaEvent(void**) const override { return false; }
    uint16_t GetModifiers() const override { return m_modifiers; }
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override { return std::make_unique<Key>(*this); }

private:
    std::u16string m_text;
    std::optional<unsigned> m_code;
    uint16_t m_modifiers;
};

TEST(KeystrokeTriggerTest, EveryKindOfKeyGivesItsText)
{
    struct Case {
        const char* what;
        Key key;
        std::u16string text;
    };
    // Rows with empty text can be told apart by key code alone. Help and space carry both a code
    // and text, and there the text wins: 114 with "?" gives "?".
    const Case cases[] = {
        { "a letter as typed", { u"é", std::nullopt }, u"é" },
        { "space as typed", { u" ", 49 }, u" " },
        { "help as typed", { u"?", 114 }, u"?" },
        { "page up", { u"", 116 }, u"\x0002" },
        { "page down", { u"", 121 }, u"\x0003" },
        { "end", { u"", 119 }, u"\x0004" },
        { "home", { u"", 115 }, u"\x0001" },
        { "left arrow", { u"", 123 }, u"\x001C" },
        { "up arrow", { u"", 126 }, u"\x001D" },
        { "right arrow", { u"", 124 }, u"\x001E" },
        { "down arrow", { u"", 125 }, u"\x001F" },
        { "forward delete", { u"", 117 }, u"\x007F" },
        { "delete", { u"", 51 }, u"\x0008" },
        { "clear", { u"", 71 }, u"\x0018" },
        { "escape", { u"", 53 }, u"\x001B" },
        { "enter", { u"", 76 }, u"\x000A" },
        { "return", { u"", 36 }, u"\x000D" },
        { "tab", { u"", 48 }, u"\x0009" },
        { "tab without a key code", { u"\t", std::nullopt }, u"\x0009" },
        { "F1", { u"", 122 }, u"\xF704" },
        { "F5", { u"", 96 }, u"\xF708" },
        { "F19", { u"", 80 }, u"\xF716" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::unistring text;
        ASSERT_TRUE(KeystrokeTrigger::MapEventToString(c.key, text));
        EXPECT_EQ(text.str(), c.text);
    }
}

TEST(KeystrokeTriggerTest, CommandKeysGiveNoTextAndModifiersAreSummed)
{
    // Starts non-empty so that a refused key can be seen to leave the caller's string alone.
    Vireo::unistring text(u"unchanged");
    EXPECT_FALSE(KeystrokeTrigger::MapEventToString(Key(u"k", 40, kMacCmdKey), text));
    EXPECT_EQ(text.str(), u"unchanged");

    struct Case {
        uint16_t modifiers;
        int bits;
    };
    // Each modifier adds its own bit, so shift with caps lock gives 3 and control gives 4.
    const Case cases[] = { { 0, 0 }, { kMacShiftKey | kMacAlphaLock, 3 }, { kMacCmdKey | kMacOptionKey, 24 },
        { kMacControlKey, 4 } };
    for (const Case& c : cases) {
        Key key(u"x", std::nullopt, c.modifiers);
        KeystrokeTrigger trigger(&key);
        EXPECT_EQ(trigger.GetModifierKeys(), c.bits) << c.modifiers;
        // Of these rows, just the command and option one must yield no keystroke.
        ASSERT_EQ(trigger.GetKeystroke(text), (c.modifiers & kMacCmdKey) == 0);
    }
}

}
