#pragma once

#include "Carbon/MacTypes.h"

#include <cstdint>
#include <memory>
#include <string>

// Keyboard input sources and key translation. A layout is an XKB layout
// name ("us", "de", "fr"); the current one is "us" until changed.

using UniChar = char16_t;
using UniCharCount = unsigned long;

constexpr OSStatus kUCKeyTranslateFailed = -25340;

enum : uint16_t { kUCKeyActionDown = 0, kUCKeyActionUp = 1, kUCKeyActionAutoKey = 2, kUCKeyActionDisplay = 3 };
enum : uint32_t { kUCKeyTranslateNoDeadKeysMask = 1 };

// The key layout data of an input source: a compiled keymap.
struct UCKeyboardLayout;

class TISInputSource {
public:
    explicit TISInputSource(std::string layout);
    ~TISInputSource();
    TISInputSource(const TISInputSource&) = delete;
    TISInputSource& operator=(const TISInputSource&) = delete;

    const std::string& LayoutName() const { return m_layout; }
    // Null when the layout is unknown.
    const UCKeyboardLayout* KeyLayout() const { return m_keyLayout.get(); }

private:
    std::string m_layout;
    std::unique_ptr<UCKeyboardLayout> m_keyLayout;
};

using TISInputSourceRef = std::shared_ptr<TISInputSource>;

enum class TISProperty { UnicodeKeyLayoutData };
constexpr TISProperty kTISPropertyUnicodeKeyLayoutData = TISProperty::UnicodeKeyLayoutData;

TISInputSourceRef TISCopyCurrentKeyboardLayoutInputSource();
const UCKeyboardLayout* TISGetInputSourceProperty(const TISInputSourceRef& source, TISProperty property);
// Makes the layout current; an empty name restores "us".
void TISSelectKeyboardLayout(const std::string& layout);

uint32_t LMGetKbdType();

// Translates a virtual key code with the layout: the characters it types
// with the modifier state given (the Carbon modifier bits shifted right by
// 8; only Shift, 2, is read). With kUCKeyTranslateNoDeadKeysMask a dead key
// types its accent itself.
OSStatus UCKeyTranslate(const UCKeyboardLayout* layout, uint16_t virtualKeyCode, uint16_t keyAction,
    uint32_t modifierKeyState, uint32_t keyboardType, uint32_t keyTranslateOptions, uint32_t* deadKeyState,
    UniCharCount maxStringLength, UniCharCount* actualStringLength, UniChar unicodeString[]);
