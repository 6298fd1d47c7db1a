/*
 * Lists installed font families and styles through fontconfig and gives each name a small numeric
 * id. BuildFamilies has to run first, as it records which families are installed; later lookups
 * between names and ids read the same table under its mutex. Ids survive repeated builds of one
 * source object, because names are not removed from the table.
 */
#include "framework/XFontFamilySource.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace {

// Highest id handed out; after it, new names get 0.
constexpr Vireo::FontMenuFontID kLastID = 0x7FFE;
constexpr char kDefaultFamily[] = "DejaVu Sans";

std::string Text(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    // The string belongs to the pattern, so it is copied before the font set is destroyed.
    return reinterpret_cast<const char*>(value);
}

} // namespace

struct XFontconfigFamilySource::Ids {
    std::mutex lock;
    std::map<std::string, Vireo::FontMenuFontID> byName;
    // A name's index is its id. The first slot is taken up so that 0 can mean no font.
    std::vector<std::string> names { "" };
    std::set<std::string> installed;

    // Does not lock by itself: the caller must hold the mutex, which is not recursive.
    Vireo::FontMenuFontID Get(const std::string& name)
    {
        auto it = byName.find(name);
        if (it != byName.end())
            return it->second;
        if (names.size() > kLastID)
            return 0;
        Vireo::FontMenuFontID id = Vireo::FontMenuFontID(names.size());
        names.push_back(name);
        byName.emplace(name, id);
        return id;
    }
};

XFontconfigFamilySource::XFontconfigFamilySource() : m_ids(std::make_unique<Ids>()) {}
XFontconfigFamilySource::~XFontconfigFamilySource() = default;

std::vector<Vireo::BaseFontMenuEntry> XFontconfigFamilySource::BuildFamilies()
{
    // The nested set merges font files that report the same family and style into one face.
    std::map<std::string, std::set<std::string>> families;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                std::string family = Text(set->fonts[i], FC_FAMILY);
                if (family.empty())
                    continue;
                std::string style = Text(set->fonts[i], FC_STYLE);
                families[family].insert(style.empty() ? "Regular" : style);
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }

    // Taken only after the fontconfig scan, so the scan does not hold up lookups.
    std::lock_guard guard(m_ids->lock);
    m_ids->installed.clear();
    std::vector<Vireo::BaseFontMenuEntry> entries;
    for (const auto& [family, styles] : families) {
        Vireo::BaseFontMenuEntry entry;
        entry.familyName = Vireo::unistring::FromUTF8(family);
        entry.displayName = entry.familyName;
        entry.fontID = m_ids->Get(family);
        if (entry.fontID == 0)
            continue;
        m_ids->installed.insert(family);
        for (const std::string& style : styles) {
            // The newline keeps face keys apart from family keys: "DejaVu Sans" and "DejaVu
            // Sans\nBold" get separate ids.
            Vireo::FontMenuFontID faceID = m_ids->Get(family + "\n" + style);
            if (faceID)
                entry.faces.push_back({ Vireo::unistring::FromUTF8(style), faceID });
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

Vireo::FontMenuFontID XFontconfigFamilySource::FamilyToID(const Vireo::unistring& family)
{
    std::string name = family.ToUTF8();
    std::lock_guard guard(m_ids->lock);
    // Without this check Get would create an id for a family that is not installed.
    if (!m_ids->installed.count(name))
        return 0;
    return m_ids->Get(name);
}

Vireo::unistring XFontconfigFamilySource::FamilyName(Vireo::FontMenuFontID id)
{
    std::lock_guard guard(m_ids->lock);
    if (id == 0 || id >= m_ids->names.size())
        return {};
    const std::string& name = m_ids->names[id];
    // A face id gives its family's name, cut at the newline; a family name has none and is kept
    // whole.
    return Vireo::unistring::FromUTF8(name.substr(0, name.find('\n')));
}

Vireo::FontMenuFontID XFontconfigFamilySource::DefaultFont()
{
    return FamilyToID(Vireo::unistring::FromUTF8(kDefaultFamily));
}
