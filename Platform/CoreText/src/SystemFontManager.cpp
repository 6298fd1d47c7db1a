/*
 * Gives font families numeric ids and asks fontconfig which installed fonts can serve them. An id
 * is an index into a table that only grows, with the default family at 0, so an id stays valid
 * once given out. A code set can be attached to an id; for the East Asian ones GetDrawingFamily
 * finds a family that covers the language and keeps the answer until the code set changes.
 */
#include "CoreText/SystemFontManager.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <strings.h>
#include <vector>

namespace Vireo {

namespace {

std::vector<std::string>& Families()
{
    static std::vector<std::string> f { SystemFontManager::kDefaultFamily };
    return f;
}

const char* LanguageOfCodeSet(int32_t codeSet)
{
    switch (codeSet) {
    case 4: return "ja";
    case 5: return "zh-tw";
    case 6: return "zh-cn";
    case 11: return "ko";
    default: return nullptr;
    }
}

// The best installed font for the pattern, which this takes over.
FcPattern* Match(FcPattern* pattern, const char* language)
{
    // Kept for the life of the process, as CTFont keeps it: the desktop
    // toolkit shares fontconfig and may hold its caches past exit.
    static const bool initialised = FcInit();
    (void)initialised;
    // Added before the substitutions so that configuration rules for a language can apply;
    // fontconfig expects both substitutions before a match.
    if (language)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// The same language in another territory still counts as covered; only a different language fails.
// The language set belongs to the font pattern, so it is not freed here.
bool CoversLanguage(FcPattern* font, const char* language)
{
    if (!language)
        return true;
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch)
        return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language)) != FcLangDifferentLang;
}

}

// Names are compared exactly, so GetFontByName passes the spelling fontconfig reports, and
// requests that differ only in case can share an id.
SystemFontID SystemFontManager::RegisterFamily(const std::string& family)
{
    auto& f = Families();
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == family)
            return static_cast<SystemFontID>(i);
    f.push_back(family);
    return static_cast<SystemFontID>(f.size() - 1);
}

std::string SystemFontManager::GetFamily(SystemFontID id)
{
    auto& f = Families();
    return id < f.size() ? f[id] : f[0];
}

namespace {

std::map<SystemFontID, int32_t>& CodeSets()
{
    static std::map<SystemFontID, int32_t> c;
    return c;
}

std::map<SystemFontID, std::string>& DrawingFamilies()
{
    static std::map<SystemFontID, std::string> d;
    return d;
}

// These are the codes LanguageOfCodeSet knows. A code added only here would have no language, and
// CoversLanguage would then accept any font.
bool IsEastAsian(int32_t codeSet) { return codeSet == 4 || codeSet == 5 || codeSet == 6 || codeSet == 11; }

}

int32_t SystemFontManager::GetCodeSet(SystemFontID id)
{
    const auto it = CodeSets().find(id);
    return it == CodeSets().end() ? 0 : it->second;
}

void SystemFontManager::SetCodeSet(SystemFontID id, int32_t codeSet)
{
    // An id without an entry reads as 0. Setting the same value again keeps the cached drawing
    // family.
    if (GetCodeSet(id) == codeSet)
        return;
    CodeSets()[id] = codeSet;
    DrawingFamilies().erase(id);
}

// Other code sets draw with the family itself. An East Asian one keeps the family if it is
// installed and covers the language, else tries the sans-serif font for that language.
std::string SystemFontManager::GetDrawingFamily(SystemFontID id)
{
    const std::string family = GetFamily(id);
    const int32_t codeSet = GetCodeSet(id);
    if (!IsEastAsian(codeSet))
        return family;
    if (const auto it = DrawingFamilies().find(id); it != DrawingFamilies().end())
        return it->second;
    std::string drawn = family;
    if (GetFontByName(family, codeSet) == kNoFont) {
        const SystemFontID shown = GetInputMethodFont(codeSet, false);
        // The sans-serif match is not checked for the language, so its family is looked up again
        // by name; if that fails too, the original family stays.
        if (shown != kNoFont && GetFontByName(GetFamily(shown), codeSet) != kNoFont)
            drawn = GetFamily(shown);
    }
    // The answer is kept even when no better family was found, which spares repeated font
    // matching.
    DrawingFamilies()[id] = drawn;
    return drawn;
}

void SystemFontManager::MapToBestSystem(SystemFontID id, uint16_t face, SystemFontID& outId, uint16_t& outFace)
{
    outId = id < Families().size() ? id : 0;
    outFace = face;
}

SystemFontID SystemFontManager::GetFontByName(const std::string& name, int32_t codeSet)
{
    if (name.empty())
        return kNoFont;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    const char* language = LanguageOfCodeSet(codeSet);
    FcPattern* match = Match(pattern, language);
    if (!match)
        return kNoFont;
    // Font matching always answers something; only the family asked for counts.
    std::string family;
    FcChar8* value = nullptr;
    // A font can carry several family names, so each is compared, ignoring case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(value), name.c_str()) == 0) {
            family = reinterpret_cast<const char*>(value);
            break;
        }
    }
    // The coverage test reads the match, so it has to come before the match is destroyed.
    bool usable = !family.empty() && CoversLanguage(match, language);
    FcPatternDestroy(match);
    return usable ? RegisterFamily(family) : kNoFont;
}

// Takes the first family name of whatever matches and registers it, so the result may be a font
// that lacks the language.
SystemFontID SystemFontManager::GetInputMethodFont(int32_t codeSet, bool serif)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(serif ? "serif" : "sans-serif"));
    FcPattern* match = Match(pattern, LanguageOfCodeSet(codeSet));
    if (!match)
        return kNoFont;
    FcChar8* value = nullptr;
    std::string family;
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = reinterpret_cast<const char*>(value);
    FcPatternDestroy(match);
    return family.empty() ? kNoFont : RegisterFamily(family);
}

NotificationSubject& SystemFontManager::InstalledFontsSubject()
{
    // Kept to the end of the process: observers may leave after statics go.
    static auto* subject = new NotificationSubject();
    return *subject;
}

bool SystemFontManager::CheckForInstalledFontChanges()
{
    if (!FcInit() || FcConfigUptoDate(nullptr))
        return false;
    // The reload comes before the notice, so observers that query fonts see the new set.
    if (!FcInitReinitialize())
        return false;
    InstalledFontsSubject().Notify();
    return true;
}

}
