// The keyboard input source a field selects when entered.
#include "docwindow/InputMethodMode.h"

#include "Carbon/TextInputSources.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The input mode last used with each type of input source, for the process.
struct LastModes {
    // Guards byType; hold it for each read or write of the map.
    std::mutex lock;
    std::map<std::string, std::string> byType;
};

LastModes& LastModesByType()
{
    static LastModes modes;
    return modes;
}

// The type an input source's modes are recorded under, and its mode.
bool TypeAndModeOfInputSource(const TISInputSource& source, std::string& type, std::string& mode)
{
    // The type is the ID cut at a dot. "com.apple.inputmethod.Japanese" has three dots and gives
    // "com.apple.inputmethod"; a fifth part, as in "com.apple.inputmethod.Japanese.Katakana",
    // moves the cut to the fourth dot and gives "com.apple.inputmethod.Japanese".
    const std::string& id = source.GetID();
    std::vector<size_t> dots;
    for (size_t i = id.find('.'); i != std::string::npos; i = id.find('.', i + 1))
        dots.push_back(i);
    type.clear();
    // With fewer than three dots there is no type to record under; type is then empty and mode is
    // left untouched.
    if (dots.size() < 3)
        return false;
    if (dots.size() == 3) {
        type = id.substr(0, dots[2]);
    } else if (dots[1] == id.find(".inputmethod.") && dots[3] == id.find(".Japanese")) {
        // IDs shaped like "com.x.inputmethod.y.Japanese" share one type, whatever their second and
        // fourth parts are.
        type = kOtherJapaneseInputMethodType;
    } else {
        type = id.substr(0, dots[3]);
    }
    mode = id;
    return true;
}

TISInputSourceRef InputSourceFromModeString(const std::string& modeID)
{
    TISInputSourceFilter filter;
    filter.category = kTISCategoryKeyboardInputSource;
    filter.type = kTISTypeKeyboardInputMode;
    filter.inputModeID = modeID;
    auto list = TISCreateInputSourceList(filter);
    // The first match wins; null means that no input source has this mode.
    return list.empty() ? nullptr : list.front();
}

TISInputSourceRef InputSourceWithID(const std::string& id)
{
    TISInputSourceFilter filter;
    filter.id = id;
    auto list = TISCreateInputSourceList(filter);
    return list.empty() ? nullptr : list.front();
}

TISInputSourceRef InputSourceForLanguage(const std::string& language)
{
    // Starts from the system's source for the language, or an ASCII-capable one if there is none,
    // then prefers the mode last recorded for the same type. The system's choice stands when
    // nothing is recorded or the recorded source can no longer be found.
    TISInputSourceRef source = TISCopyInputSourceForLanguage(TISCanonicalLanguageIdentifier(language));
    if (!source)
        source = TISCopyCurrentASCIICapableKeyboardInputSource();
    std::string type, mode;
    if (!source || !TypeAndModeOfInputSource(*source, type, mode))
        return source;
    std::string last;
    {
        // The inner block ends the lock before the input source list is searched, so the map is
        // held only for the lookup.
        LastModes& modes = LastModesByType();
        std::lock_guard guard(modes.lock);
        auto it = modes.byType.find(type);
        if (it == modes.byType.end())
            return source;
        last = it->second;
    }
    if (last != mode)
        if (TISInputSourceRef recorded = InputSourceWithID(last))
            return recorded;
    return source;
}

}

bool DoSetIMEMode(TNDocWindow&, Vireo::InputMethodModeValues mode, const std::string& language)
{
    // Automatic leaves the input source alone, counts as success and records nothing.
    if (mode == Vireo::kInputModeAutomatic)
        return true;
    // The mode in use is recorded before the switch. A field language that resolves to the same
    // type therefore finds the mode the user has just been in.
    if (TISInputSourceRef current = TISCopyCurrentKeyboardInputSource()) {
        std::string type, id;
        if (TypeAndModeOfInputSource(*current, type, id)) {
            LastModes& modes = LastModesByType();
            std::lock_guard guard(modes.lock);
            modes.byType[type] = id;
        }
    }
    TISInputSourceRef source;
    switch (mode) {
    case Vireo::kInputModeFieldLanguage: source = InputSourceForLanguage(language); break;
    case Vireo::kInputModeRoman: source = TISCopyCurrentASCIICapableKeyboardInputSource(); break;
    case Vireo::kInputModeHiragana: source = InputSourceFromModeString("com.apple.inputmethod.Japanese"); break;
    case Vireo::kInputModeKatakana: source = InputSourceFromModeString("com.apple.inputmethod.Japanese.Katakana"); break;
    case Vireo::kInputModeFullWidthRoman:
        source = InputSourceFromModeString("com.apple.inputmethod.Japanese.FullWidthRoman");
        break;
    case Vireo::kInputModeHalfWidthKana:
        source = InputSourceFromModeString("com.apple.inputmethod.Japanese.HalfWidthKana");
        break;
    case Vireo::kInputModeIMERoman:
        source = InputSourceFromModeString("com.apple.inputmethod.Roman");
        // The second mode is tried only when the first has no input source.
        if (!source)
            source = InputSourceFromModeString(kOtherJapaneseHalfWidthModeID);
        break;
    default: break;
    }
    // A mode with no matching source, or one the switch doesn't know, leaves source null and gives
    // false without changing the keyboard.
    return source && TISSelectInputSource(source) == noErr;
}
