/*
 * Tests how key events are classified, copied and translated into modifier flags, and how the
 * state of held keys is tracked. A Cocoa key event is typed by its key code first and by its
 * character when the code isn't in the table; a text input event has no key code and goes by its
 * first character. The last tests leave the event objects and look at modifier masks, the key map,
 * the process-wide key state and the tick count.
 */
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/XKeyState.h"
#include "framework/XTextInputEvent.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSProcessState.h"

#include <gtest/gtest.h>

namespace {

// Passes the same text as the characters and as the characters ignoring modifiers. A test that
// needs them to differ has to build the event itself.
NSRef<NSEvent> KeyDown(unsigned short keyCode, const std::string& chars, NSUInteger flags = 0)
{
    return NSEvent::keyEvent(NSEventTypeKeyDown, CGPoint {}, flags, 0, 0, chars, chars, false, keyCode);
}

Vireo::unistring U(const char* utf8)
{
    return Vireo::unistring::FromUTF8(utf8);
}

}

TEST(KeyEvent, KeyCodesDecideBeforeCharacters)
{
    // Codes 51 and 117 carry the same character, 0x7F, yet give different types, so the code must
    // win. Code 0 isn't in the table: with "\t" it gives Tab, and with no text it gives kXKeyNull.
    struct Case {
        unsigned short code;
        const char* chars;
        unsigned type;
    } cases[] = {
        { 36, "\r", kXKeyReturn },
        { 76, "\x03", kXKeyEnter },
        { 48, "\t", kXKeyTab },
        { 49, " ", kXKeySpace },
        { 51, "\x7f", kXKeyDelete },      // backspace by its key code, whatever its character
        { 117, "\x7f", kXKeyForwardDelete },
        { 71, "", kXKeyClear },
        { 53, "\x1b", kXKeyEscape },
        { 114, "", kXKeyHelp },
        { 115, "", kXKeyHome },
        { 119, "", kXKeyEnd },
        { 116, "", kXKeyPageUp },
        { 121, "", kXKeyPageDown },
        { 123, "", kXKeyLeftArrow },
        { 124, "", kXKeyRightArrow },
        { 125, "", kXKeyDownArrow },
        { 126, "", kXKeyUpArrow },
        { 122, "", kXKeyF1 },
        { 111, "", 31 },                  // F12
        { 80, "", kXKeyF19 },
        { 0, "a", kXKeyOrdinary },        // the A key: not in the table, its character decides
        { 0, "\t", kXKeyTab },
        { 0, "", kXKeyNull },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The temporary reference is gone after this statement, so the event has to hold its own
        // reference to the native one.
        CMacCocoaKeyDownEvent event(KeyDown(c.code, c.chars).get());
        EXPECT_EQ(XGetKeyDownType(event), c.type);
    }
}

TEST(KeyEvent, TextInputIsClassifiedByItsFirstCharacter)
{
    // Without a key code, 0x7F means forward delete and "\b" means delete. This differs from the
    // key table above, where code 51 turns the same 0x7F into delete.
    struct Case {
        const char* text;
        unsigned type;
    } cases[] = {
        { "a", kXKeyOrdinary },
        { "\xC2\xA0", kXKeySpace },       // no-break space
        { "\xE3\x80\x80", kXKeySpace },   // ideographic space: a space separator
        { " x", kXKeySpace },
        { "\b", kXKeyDelete },
        { "\x7f", kXKeyForwardDelete },
        { "\r", kXKeyReturn },
        { "\x1b", kXKeyEscape },
        { "", kXKeyNull },
        { "\xC3\xA9", kXKeyOrdinary },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // U decodes the UTF-8, so the two-byte and three-byte spaces reach the classifier as one
        // character.
        XTextInputEvent event(U(c.text), 0, nullptr);
        unsigned int code = 99;
        // The false result is what sends XGetKeyDownType on to the character.
        EXPECT_FALSE(event.GetVirtualKeyCode(code));
        EXPECT_EQ(XGetKeyDownType(event), c.type);
    }
    EXPECT_TRUE(XIsDeleteKey(kXKeyDelete));
    EXPECT_TRUE(XIsDeleteKey(kXKeyForwardDelete));
    EXPECT_TRUE(XIsDeleteKey(kXKeyClear));
    EXPECT_FALSE(XIsDeleteKey(kXKeyEscape));
}

TEST(KeyEvent, CocoaEventGivesTextCharacterAndModifiers)
{
    // The two texts differ on purpose: "\xC3\x85x" is what was typed, "ax" is the same without
    // modifiers. The input text must come from the first and the input character from the second.
    NSRef<NSEvent> native = NSEvent::keyEvent(NSEventTypeKeyDown, CGPoint {},
        NSEventModifierFlagShift | NSEventModifierFlagOption | NSEventModifierFlagCommand, 0, 0, "\xC3\x85x", "ax", false, 0);
    CMacCocoaKeyDownEvent event(native.get());
    EXPECT_EQ(event.GetInputText(), U("\xC3\x85x"));
    EXPECT_EQ(event.GetInputChar(), u'a') << "the first unit of the characters ignoring modifiers";
    EXPECT_EQ(event.GetModifiers(), kMacShiftKey | kMacOptionKey | kMacCmdKey);
    EXPECT_TRUE(event.IsShiftKeyDown());
    EXPECT_TRUE(event.IsOptionKeyDown());
    EXPECT_TRUE(event.IsCommandKeyDown());
    EXPECT_FALSE(event.IsControlKeyDown());
    void* out = nullptr;
    EXPECT_TRUE(event.GetCocoaEvent(&out));
    EXPECT_EQ(out, native.get());

    // Uses the flags left out above, so the two checks together cover five modifiers.
    CMacCocoaKeyDownEvent controlCaps(KeyDown(0, "a", NSEventModifierFlagControl | NSEventModifierFlagCapsLock).get());
    EXPECT_EQ(controlCaps.GetModifiers(), kMacControlKey | kMacAlphaLock);
}

TEST(KeyEvent, DuplicateKeepsTheNativeEventAlive)
{
    NSEvent* raw = nullptr;
    // Declared outside the block so that the copy outlives the native reference and the first
    // event. After the block, raw is valid only because the copy holds a reference.
    std::unique_ptr<CMacKeyDownEvent> copy;
    {
        NSRef<NSEvent> native = KeyDown(36, "\r");
        raw = native.get();
        auto first = std::make_unique<CMacCocoaKeyDownEvent>(raw);
        copy = first->Duplicate();
        // The pointer is released first because this call destroys the event; a unique_ptr still
        // owning it would delete it twice.
        CMacKeyDownEvent::DestroyInstanceFromVoidPointer(first.release());
    }
    void* out = nullptr;
    ASSERT_TRUE(copy->GetCocoaEvent(&out));
    EXPECT_EQ(out, raw);
    EXPECT_EQ(static_cast<NSEvent*>(out)->keyCode(), 36) << "still valid after the first event and the owner went";
    EXPECT_EQ(XGetKeyDownType(*copy), kXKeyReturn);
    // Null is accepted and does nothing.
    CMacKeyDownEvent::DestroyInstanceFromVoidPointer(nullptr);

    XTextInputEvent text(U("q"), kMacShiftKey, nullptr);
    auto textCopy = text.Duplicate();
    EXPECT_EQ(textCopy->GetInputText(), U("q"));
    EXPECT_EQ(textCopy->GetModifiers(), kMacShiftKey);
    void* none = &out;
    EXPECT_FALSE(textCopy->GetCocoaEvent(&none)) << "no native event";
}

TEST(KeyEvent, ModifierConversionsAndKeyMapBits)
{
    // Bits 8 to 12 count and the rest are dropped: 0x900 is 0x100 plus 0x800, Command and Option,
    // 0x1F00 gives the five flags, and 0x00FF and 0x2000 give 0.
    struct Case {
        int eventModifiers;
        int xplat;
    } cases[] = {
        { 0x900, kXCommandKey | kXOptionKey },
        { 0x200, kXShiftKey },
        { 0x400, kXCapsLockKey },
        { 0x1000, kXControlKey },
        { 0x1F00, 0x1F },
        { 0x00FF, 0 },
        { 0x2000, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertToXplatModifierKeys(c.eventModifiers), c.xplat) << c.eventModifiers;

    // Key k is bit k % 8 of byte k / 8: 58 is 7 * 8 + 2, mask 0x04, and 55 is 6 * 8 + 7, mask
    // 0x80.
    XKeyMap map {};
    map[7] = 0x04;
    EXPECT_TRUE(XKeyMapHasKey(map, 58)) << "Option: bit 2 of byte 7";
    EXPECT_FALSE(XKeyMapHasKey(map, 55));
    map = {};
    map[6] = 0x80;
    EXPECT_TRUE(XKeyMapHasKey(map, 55)) << "Command: bit 7 of byte 6";
    EXPECT_FALSE(XKeyMapHasKey(map, 58));
    // 200 would be byte 25, past the 16 bytes of the map, so the range has to be checked before
    // the lookup.
    EXPECT_FALSE(XKeyMapHasKey(map, 200)) << "outside the 128 keys";
}

TEST(KeyEvent, HeldKeysFollowTheEventsTheApplicationSaw)
{
    // Held keys are kept for the whole process, so the state is reset here and again at the end to
    // keep tests independent.
    NSResetProcessState();
    NSApplication& app = NSApplication::sharedApplication();
    // The modifiers argument is the full set held after the change, not the difference, which is
    // why the Shift event below repeats Option.
    auto flags = [&](NSUInteger modifiers, unsigned short keyCode) {
        app.sendEvent(*NSEvent::keyEvent(NSEventTypeFlagsChanged, CGPoint {}, modifiers, 0, 0, "", "", false, keyCode));
    };

    EXPECT_FALSE(XKeyState(58));
    flags(NSEventModifierFlagOption, 58);
    EXPECT_TRUE(XKeyState(58));
    // The same held key is reported in two encodings: kX flags from this call and kMac flags from
    // the next.
    EXPECT_EQ(GetCurrentModifierKeys(), kXOptionKey);
    EXPECT_EQ(GetKeyEventModifierKeys(), kMacOptionKey);

    flags(NSEventModifierFlagOption | NSEventModifierFlagShift, 56);
    EXPECT_EQ(GetCurrentModifierKeys(), kXOptionKey | kXShiftKey);

    app.sendEvent(*KeyDown(0, "a"));
    EXPECT_TRUE(XKeyState(0));
    app.sendEvent(*NSEvent::keyEvent(NSEventTypeKeyUp, CGPoint {}, 0, 0, 0, "a", "a", false, 0));
    EXPECT_FALSE(XKeyState(0));

    // An empty set releases Shift as well, although the event names key 58 alone.
    flags(0, 58);
    EXPECT_EQ(GetCurrentModifierKeys(), 0);
    NSResetProcessState();
    // No event named key 56 as released, yet after the reset it must read as up.
    EXPECT_FALSE(XKeyState(56));
}

TEST(KeyEvent, TickCountDoesNotGoBack)
{
    uint32_t a = XEvt::TickCount();
    uint32_t b = XEvt::TickCount();
    // Both reads may fall in the same tick, so equal values are allowed.
    EXPECT_LE(a, b);
}
