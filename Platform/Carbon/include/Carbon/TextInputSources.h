#pragma once

#include "Carbon/MacTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Keyboard input sources and key translation. A layout is an XKB layout
// name ("us", "de", "fr"); the current one is "us" until changed. Input
// methods and their modes are sources too, registered by whatever provides
// them on the desktop; none is registered by default.

using UniChar = char16_t;
using UniCharCount = unsigned long;

constexpr OSStatus kUCKeyTranslateFailed = -25340;

enum : uint16_t { kUCKeyActionDown = 0, kUCKeyActionUp = 1, kUCKeyActionAutoKey = 2, kUCKeyActionDisplay = 3 };
enum : uint32_t { kUCKeyTranslateNoDeadKeysMask = 1 };

// The key layout data of an input source: a compiled keymap.
struct UCKeyboardLayout;

inline constexpr const char kTISCategoryKeyboardInputSource[] = "TISCategoryKeyboardInputSource";
inline constexpr const char kTISTypeKeyboardLayout[] = "TISTypeKeyboardLayout";
inline constexpr const char kTISTypeKeyboardInputMethodModeEnabled[] = "TISTypeKeyboardInputMethodModeEnabled";
inline constexpr const char kTISTypeKeyboardInputMode[] = "TISTypeKeyboardInputMode";
// Keyboard layouts are named by this prefix and the XKB layout.
inline constexpr const char kTISKeyLayoutPrefix[] = "org.xkb.keylayout.";

// What a source that is not a keyboard layout is.
struct TISInputSourceDescription {
    std::string id;          // reverse-domain identifier
    std::string type;        // one of the kTISType values
    std::string inputModeID; // an input mode's identifier
    std::vector<std::string> languages; // canonical language identifiers
    bool asciiCapable = false;
};

class TISInputSource {
public:
    explicit TISInputSource(std::string layout);
    explicit TISInputSource(TISInputSourceDescription description);
    ~TISInputSource();
    TISInputSource(const TISInputSource&) = delete;
    TISInputSource& operator=(const TISInputSource&) = delete;

    const std::string& LayoutName() const { return m_layout; }
    // Null when the layout is unknown.
    const UCKeyboardLayout* KeyLayout() const { return m_keyLayout.get(); }
    const std::string& GetID() const { return m_description.id; }
    const std::string& GetType() const { return m_description.type; }
    const std::string& GetInputModeID() const { return m_description.inputModeID; }
    const std::vector<std::string>& GetLanguages() const { return m_description.languages; }
    bool IsASCIICapable() const { return m_description.asciiCapable; }
    bool IsKeyboardLayout() const { return m_description.type == kTISTypeKeyboardLayout; }

private:
    std::string m_layout;
    std::unique_ptr<UCKeyboardLayout> m_keyLayout;
    TISInputSourceDescription m_description;
};

using TISInputSourceRef = std::shared_ptr<TISInputSource>;

enum class TISProperty { UnicodeKeyLayoutData };
constexpr TISProperty kTISPropertyUnicodeKeyLayoutData = TISProperty::UnicodeKeyLayoutData;

TISInputSourceRef TISCopyCurrentKeyboardLayoutInputSource();
const UCKeyboardLayout* TISGetInputSourceProperty(const TISInputSourceRef& source, TISProperty property);
// Makes the layout current; an empty name restores "us".
void TISSelectKeyboardLayout(const std::string& layout);

// The current keyboard input source: the selected input mode, else the layout.
TISInputSourceRef TISCopyCurrentKeyboardInputSource();
// The current source when it types ASCII, else the current layout when it
// does, else the "us" layout.
TISInputSourceRef TISCopyCurrentASCIICapableKeyboardInputSource();
// The first installed source for the canonical language ("ja"), none when
// no source is for it.
TISInputSourceRef TISCopyInputSourceForLanguage(const std::string& language);

// Which sources a list holds: an empty member matches every source.
struct TISInputSourceFilter {
    std::string id;
    std::string category;
    std::string type;
    std::string inputModeID;
};
// The installed sources that match, the current layout first.
std::vector<TISInputSourceRef> TISCreateInputSourceList(const TISInputSourceFilter& filter);
// Makes an installed source current; paramErr for one not installed.
OSStatus TISSelectInputSource(const TISInputSourceRef& source);
// Installs an input method's source (replacing one of the same identifier),
// or removes every installed one.
void TISRegisterInputSource(const TISInputSourceDescription& description);
void TISRemoveRegisteredInputSources();

// "ja_JP", "de-CH", "EN" -> "ja", "de", "en"; empty for no language.
std::string TISCanonicalLanguageIdentifier(const std::string& locale);

uint32_t LMGetKbdType();

// Translates a virtual key code with the layout: the characters it types
// with the modifier state given (the Carbon modifier bits shifted right by
// 8; only Shift, 2, is read). With kUCKeyTranslateNoDeadKeysMask a dead key
// types its accent itself.
OSStatus UCKeyTranslate(const UCKeyboardLayout* layout, uint16_t virtualKeyCode, uint16_t keyAction,
    uint32_t modifierKeyState, uint32_t keyboardType, uint32_t keyTranslateOptions, uint32_t* deadKeyState,
    UniCharCount maxStringLength, UniCharCount* actualStringLength, UniChar unicodeString[]);
