#include "Carbon/TextInputSources.h"

#include <xkbcommon/xkbcommon.h>

#include <map>
#include <mutex>

struct UCKeyboardLayout {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    ~UCKeyboardLayout()
    {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
};

namespace {

constexpr uint32_t kEvdevOffset = 8;

// Virtual key codes to evdev key codes, by position on the keyboard.
const std::map<uint16_t, uint32_t>& KeyPositions()
{
    static const std::map<uint16_t, uint32_t> kMap = {
        { 0, 30 }, { 1, 31 }, { 2, 32 }, { 3, 33 }, { 4, 35 }, { 5, 34 }, { 6, 44 }, { 7, 45 }, { 8, 46 },
        { 9, 47 }, { 10, 86 }, { 11, 48 }, { 12, 16 }, { 13, 17 }, { 14, 18 }, { 15, 19 }, { 16, 21 },
        { 17, 20 }, { 18, 2 }, { 19, 3 }, { 20, 4 }, { 21, 5 }, { 22, 7 }, { 23, 6 }, { 24, 13 }, { 25, 10 },
        { 26, 8 }, { 27, 12 }, { 28, 9 }, { 29, 11 }, { 30, 27 }, { 31, 24 }, { 32, 22 }, { 33, 26 },
        { 34, 23 }, { 35, 25 }, { 36, 28 }, { 37, 38 }, { 38, 36 }, { 39, 40 }, { 40, 37 }, { 41, 39 },
        { 42, 43 }, { 43, 51 }, { 44, 53 }, { 45, 49 }, { 46, 50 }, { 47, 52 }, { 48, 15 }, { 49, 57 },
        { 50, 41 }, { 51, 14 }, { 53, 1 }, { 65, 83 }, { 67, 55 }, { 69, 78 }, { 75, 98 }, { 76, 96 },
        { 78, 74 }, { 81, 117 }, { 82, 82 }, { 83, 79 }, { 84, 80 }, { 85, 81 }, { 86, 75 }, { 87, 76 },
        { 88, 77 }, { 89, 71 }, { 91, 72 }, { 92, 73 }, { 93, 124 }, { 94, 89 },
    };
    return kMap;
}

// A dead key types its accent when dead keys are not composed.
char32_t SpacingAccent(xkb_keysym_t sym)
{
    switch (sym) {
    case XKB_KEY_dead_grave: return U'`';
    case XKB_KEY_dead_acute: return U'\u00B4';
    case XKB_KEY_dead_circumflex: return U'^';
    case XKB_KEY_dead_tilde: return U'~';
    case XKB_KEY_dead_diaeresis: return U'\u00A8';
    case XKB_KEY_dead_cedilla: return U'\u00B8';
    case XKB_KEY_dead_abovering: return U'\u02DA';
    case XKB_KEY_dead_caron: return U'\u02C7';
    default: return 0;
    }
}

struct Current {
    std::mutex lock;
    TISInputSourceRef source;
};

Current& CurrentSource()
{
    static Current current;
    return current;
}

}

TISInputSource::TISInputSource(std::string layout) : m_layout(std::move(layout))
{
    auto data = std::make_unique<UCKeyboardLayout>();
    data->context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!data->context)
        return;
    xkb_rule_names names {};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = m_layout.c_str();
    data->keymap = xkb_keymap_new_from_names(data->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (data->keymap)
        m_keyLayout = std::move(data);
}

TISInputSource::~TISInputSource() = default;

TISInputSourceRef TISCopyCurrentKeyboardLayoutInputSource()
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    if (!current.source)
        current.source = std::make_shared<TISInputSource>("us");
    return current.source;
}

const UCKeyboardLayout* TISGetInputSourceProperty(const TISInputSourceRef& source, TISProperty property)
{
    if (!source || property != kTISPropertyUnicodeKeyLayoutData)
        return nullptr;
    return source->KeyLayout();
}

void TISSelectKeyboardLayout(const std::string& layout)
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    current.source = std::make_shared<TISInputSource>(layout.empty() ? "us" : layout);
}

uint32_t LMGetKbdType() { return 40; }

OSStatus UCKeyTranslate(const UCKeyboardLayout* layout, uint16_t virtualKeyCode, uint16_t keyAction,
    uint32_t modifierKeyState, uint32_t, uint32_t keyTranslateOptions, uint32_t* deadKeyState,
    UniCharCount maxStringLength, UniCharCount* actualStringLength, UniChar unicodeString[])
{
    if (actualStringLength)
        *actualStringLength = 0;
    if (!layout || !layout->keymap || !actualStringLength || (maxStringLength && !unicodeString))
        return kUCKeyTranslateFailed;
    if (keyAction == kUCKeyActionUp)
        return noErr;
    auto position = KeyPositions().find(virtualKeyCode);
    if (position == KeyPositions().end())
        return noErr;
    xkb_state* state = xkb_state_new(layout->keymap);
    if (!state)
        return kUCKeyTranslateFailed;
    xkb_mod_mask_t mods = 0;
    if (modifierKeyState & 2)
        mods |= 1u << xkb_keymap_mod_get_index(layout->keymap, XKB_MOD_NAME_SHIFT);
    xkb_state_update_mask(state, mods, 0, 0, 0, 0, 0);
    const xkb_keycode_t key = position->second + kEvdevOffset;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, key);
    char32_t c = xkb_state_key_get_utf32(state, key);
    xkb_state_unref(state);
    if (deadKeyState)
        *deadKeyState = 0;
    if (!c) {
        c = SpacingAccent(sym);
        if (c && !(keyTranslateOptions & kUCKeyTranslateNoDeadKeysMask)) {
            // The accent waits for the next key.
            if (deadKeyState)
                *deadKeyState = uint32_t(sym);
            return noErr;
        }
    }
    if (!c)
        return noErr;
    UniChar units[2];
    UniCharCount n = 0;
    if (c >= 0x10000) {
        units[n++] = UniChar(0xD800 + ((c - 0x10000) >> 10));
        units[n++] = UniChar(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        units[n++] = UniChar(c);
    }
    if (n > maxStringLength)
        return kUCKeyTranslateFailed;
    for (UniCharCount i = 0; i < n; ++i)
        unicodeString[i] = units[i];
    *actualStringLength = n;
    return noErr;
}
