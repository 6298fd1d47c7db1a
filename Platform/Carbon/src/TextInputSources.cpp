/*
 * Tracks the current keyboard layout and input mode, and turns key presses into UTF-16 text
 * through xkbcommon keymaps. One process-wide record, guarded by its mutex, holds the selected
 * layout, an optional input mode above it and the registered sources. The TIS calls that use this
 * record take the lock themselves, so code already holding it must not call them. A source made
 * from a layout name compiles its own keymap, which UCKeyTranslate later reads without touching
 * the shared record.
 */
#include "Carbon/TextInputSources.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

// Owns one reference to each xkb object. Either may still be null when construction stops early;
// the unref calls accept null.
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

// XKB keycodes are evdev codes plus 8: virtual key 0 maps to evdev 30 and is looked up in the
// keymap as 38.
constexpr uint32_t kEvdevOffset = 8;

// Virtual key codes to evdev key codes, by position on the keyboard.
const std::map<uint16_t, uint32_t>& KeyPositions()
{
    // Codes absent here, such as 52, give no text in UCKeyTranslate. TypesASCII reads 0, 11, 12
    // and 45 with at(), which throws on a missing key, so those entries must stay.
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
    // Any other keysym, an unlisted dead key included, gives 0, which UCKeyTranslate takes as no
    // text.
    default: return 0;
    }
}

// The language an XKB layout is for, where its name is a country's.
std::string LayoutLanguage(const std::string& layout)
{
    static const std::map<std::string, std::string> kByCountry = { { "us", "en" }, { "gb", "en" }, { "au", "en" },
        { "ca", "en" }, { "ie", "en" }, { "at", "de" }, { "ch", "de" }, { "be", "fr" }, { "jp", "ja" },
        { "kr", "ko" }, { "cn", "zh" }, { "tw", "zh" }, { "se", "sv" }, { "dk", "da" }, { "cz", "cs" },
        { "gr", "el" }, { "ua", "uk" }, { "il", "he" }, { "ir", "fa" }, { "br", "pt" }, { "latam", "es" } };
    // Cuts off a variant or further layouts: "us(intl)" becomes "us" and then "en". A name missing
    // from the table, such as "fr", stands as its own language code.
    const std::string base = layout.substr(0, layout.find_first_of("(:,"));
    auto it = kByCountry.find(base);
    return it != kByCountry.end() ? it->second : base;
}

// A layout types ASCII when its letter keys do.
bool TypesASCII(const UCKeyboardLayout* layout)
{
    if (!layout || !layout->keymap)
        return false;
    xkb_state* state = xkb_state_new(layout->keymap);
    if (!state)
        return false;
    bool ascii = true;
    // The new state has no modifier down, so Latin letters come out in lower case and a to z is
    // range enough. A French layout passes although its letters sit elsewhere; a Russian one gives
    // U+0444 for key 0 and fails.
    for (uint16_t key : { 0, 11, 12, 45 }) { // A, B, Q, N
        const char32_t c = xkb_state_key_get_utf32(state, KeyPositions().at(key) + kEvdevOffset);
        ascii = ascii && c >= U'a' && c <= U'z';
    }
    xkb_state_unref(state);
    return ascii;
}

// The lock guards the three members below it. The source stays null until CurrentLayout first
// fills it, and a null input means that the layout itself is the current source.
struct Current {
    std::mutex lock;
    TISInputSourceRef source;                  // the layout
    TISInputSourceRef input;                   // a selected input mode, or none
    std::vector<TISInputSourceRef> registered; // input methods and modes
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
    // Keeps the XKB default variables of the environment from filling in names left unset below,
    // so a layout name means the same in every session.
    data->context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!data->context)
        return;
    xkb_rule_names names {};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = m_layout.c_str();
    data->keymap = xkb_keymap_new_from_names(data->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // When the keymap does not compile, data goes out of scope and frees the context. The source
    // still gets its id and language, but has no key layout and is not ASCII capable.
    if (data->keymap)
        m_keyLayout = std::move(data);
    m_description.id = kTISKeyLayoutPrefix + m_layout;
    m_description.type = kTISTypeKeyboardLayout;
    m_description.languages = { LayoutLanguage(m_layout) };
    m_description.asciiCapable = TypesASCII(m_keyLayout.get());
}

// Takes the description as given and builds no keymap; this serves input methods and modes.
TISInputSource::TISInputSource(TISInputSourceDescription description) : m_description(std::move(description)) {}

TISInputSource::~TISInputSource() = default;

namespace {

// The caller must hold the lock, since the first call may create the "us" default. Later calls
// return the same object, which matters because TISSelectInputSource compares pointers.
TISInputSourceRef CurrentLayout(Current& current)
{
    if (!current.source)
        current.source = std::make_shared<TISInputSource>("us");
    return current.source;
}

// An empty filter field matches everything, so a default filter lists every source. All sources
// count as keyboard input sources, hence any other category matches none.
bool Matches(const TISInputSource& source, const TISInputSourceFilter& filter)
{
    return (filter.id.empty() || filter.id == source.GetID())
        && (filter.category.empty() || filter.category == kTISCategoryKeyboardInputSource)
        && (filter.type.empty() || filter.type == source.GetType())
        && (filter.inputModeID.empty() || filter.inputModeID == source.GetInputModeID());
}

}

// Gives the layout even while an input mode is selected above it.
TISInputSourceRef TISCopyCurrentKeyboardLayoutInputSource()
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    return CurrentLayout(current);
}

TISInputSourceRef TISCopyCurrentKeyboardInputSource()
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    return current.input ? current.input : CurrentLayout(current);
}

TISInputSourceRef TISCopyCurrentASCIICapableKeyboardInputSource()
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    if (current.input && current.input->IsASCIICapable())
        return current.input;
    TISInputSourceRef layout = CurrentLayout(current);
    // The fallback "us" source is neither stored nor registered, so passing it to
    // TISSelectInputSource gives paramErr.
    return layout->IsASCIICapable() ? layout : std::make_shared<TISInputSource>("us");
}

TISInputSourceRef TISCopyInputSourceForLanguage(const std::string& language)
{
    if (language.empty())
        return nullptr;
    // Takes no lock here, because TISCreateInputSourceList locks the same non-recursive mutex. The
    // current layout heads the list and so wins over registered sources of the same language. The
    // comparison is exact: "en-US" does not find "en".
    for (const TISInputSourceRef& source : TISCreateInputSourceList({})) {
        const auto& languages = source->GetLanguages();
        if (std::find(languages.begin(), languages.end(), language) != languages.end())
            return source;
    }
    return nullptr;
}

std::vector<TISInputSourceRef> TISCreateInputSourceList(const TISInputSourceFilter& filter)
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    std::vector<TISInputSourceRef> list;
    // CurrentLayout has to run first: it makes sure current.source is set before it is pushed.
    if (Matches(*CurrentLayout(current), filter))
        list.push_back(current.source);
    for (const TISInputSourceRef& source : current.registered)
        if (Matches(*source, filter))
            list.push_back(source);
    return list;
}

OSStatus TISSelectInputSource(const TISInputSourceRef& source)
{
    if (!source)
        return paramErr;
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    // The current layout need not be registered, so it is checked before the lookup below.
    // Selecting it only drops the input mode.
    if (source == CurrentLayout(current)) {
        current.input.reset();
        return noErr;
    }
    if (std::find(current.registered.begin(), current.registered.end(), source) == current.registered.end())
        return paramErr;
    // A layout replaces the current one and ends any input mode; a mode leaves the layout in place
    // beneath it.
    if (source->IsKeyboardLayout())
        current.source = source;
    current.input = source->IsKeyboardLayout() ? nullptr : source;
    return noErr;
}

void TISRegisterInputSource(const TISInputSourceDescription& description)
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    auto& list = current.registered;
    // A source with the same id is replaced, not duplicated, and the new one goes to the end of
    // the list.
    std::erase_if(list, [&](const TISInputSourceRef& s) { return s->GetID() == description.id; });
    // A prefixed layout id is cut back to the bare XKB name, and the source then derives its own
    // languages and ASCII flag, ignoring those in the description. The 1 taken off is the
    // terminating null that sizeof counts.
    list.push_back(description.type == kTISTypeKeyboardLayout
            && description.id.starts_with(kTISKeyLayoutPrefix)
            ? std::make_shared<TISInputSource>(description.id.substr(sizeof(kTISKeyLayoutPrefix) - 1))
            : std::make_shared<TISInputSource>(description));
}

void TISRemoveRegisteredInputSources()
{
    Current& current = CurrentSource();
    std::lock_guard guard(current.lock);
    current.registered.clear();
    // The input mode came from the cleared list, so it goes too; the selected layout stays.
    current.input.reset();
}

std::string TISCanonicalLanguageIdentifier(const std::string& locale)
{
    // "en_US.UTF-8" gives "en" and "zh-Hant" gives "zh"; "C" is too short and "POSIX" too long, so
    // both give an empty string.
    std::string language = locale.substr(0, locale.find_first_of("_-@."));
    if (language.size() < 2 || language.size() > 3
        || !std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c); }))
        return {};
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return language;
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
    // The name is not checked: an unknown one still becomes current, without a key layout. Each
    // call makes a new object, so pointers to the previous layout no longer equal the current one.
    current.source = std::make_shared<TISInputSource>(layout.empty() ? "us" : layout);
    current.input.reset();
}

uint32_t LMGetKbdType() { return 40; }

OSStatus UCKeyTranslate(const UCKeyboardLayout* layout, uint16_t virtualKeyCode, uint16_t keyAction,
    uint32_t modifierKeyState, uint32_t, uint32_t keyTranslateOptions, uint32_t* deadKeyState,
    UniCharCount maxStringLength, UniCharCount* actualStringLength, UniChar unicodeString[])
{
    // Cleared before any check, so failures and keys without text both report a length of 0.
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
    // Shift is the only modifier passed on, as held down; nothing is latched or locked, and no
    // state carries over between calls.
    xkb_state_update_mask(state, mods, 0, 0, 0, 0, 0);
    const xkb_keycode_t key = position->second + kEvdevOffset;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, key);
    char32_t c = xkb_state_key_get_utf32(state, key);
    xkb_state_unref(state);
    if (deadKeyState)
        *deadKeyState = 0;
    // Dead keys have no character of their own, so they arrive here as 0 and are told apart by
    // keysym.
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
    // Characters beyond the BMP need a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
    // 0xDE00.
    if (c >= 0x10000) {
        units[n++] = UniChar(0xD800 + ((c - 0x10000) >> 10));
        units[n++] = UniChar(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        units[n++] = UniChar(c);
    }
    // Checked before copying, so a buffer that is too short gets no half pair.
    if (n > maxStringLength)
        return kUCKeyTranslateFailed;
    for (UniCharCount i = 0; i < n; ++i)
        unicodeString[i] = units[i];
    *actualStringLength = n;
    return noErr;
}
