/*
 * Finds font files through fontconfig and gives their metrics and faces at a size. Lookup keeps
 * two maps: one from family and traits to a result, and one from path to the opened file, so
 * requests that end at the same file share one FontFile. A CTFont holds a plain pointer into the
 * second map, so an entry there must stay as long as a font may use it.
 */
#include "CoreText/CTFont.h"

#include "FontFile.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace CoreText {

namespace {

struct Cache {
    FT_Library ft = nullptr;
    std::map<std::string, std::unique_ptr<FontFile>> files;
    // Points into files and owns nothing; null records a request that found no usable file.
    std::map<std::pair<std::string, uint32_t>, const FontFile*> lookups;
};

Cache& TheCache()
{
    // Built on first use and never deleted, so fonts released while the process exits still point
    // at live files.
    static Cache* cache = [] {
        auto* c = new Cache;
        FT_Init_FreeType(&c->ft);
        // Fontconfig's configuration stays for the life of the process: the
        // desktop toolkit shares it, and letting it go at exit while the
        // toolkit's font map still holds caches aborts in fontconfig.
        FcInit();
        return c;
    }();
    return *cache;
}

uint32_t TraitsOfPattern(FcPattern* p)
{
    uint32_t t = 0;
    // These values stand when the pattern lacks a property, so such a font counts as regular,
    // upright and of normal width.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    FcPatternGetInteger(p, FC_WIDTH, 0, &width);
    // Semi-bold is below the limit and does not count as bold, while italic and oblique both count
    // as italic.
    if (weight >= FC_WEIGHT_BOLD) t |= kBoldTrait;
    if (slant != FC_SLANT_ROMAN) t |= kItalicTrait;
    if (width <= FC_WIDTH_SEMICONDENSED) t |= kCondensedTrait;
    if (width >= FC_WIDTH_SEMIEXPANDED) t |= kExpandedTrait;
    return t;
}

const FontFile* Lookup(const std::string& family, uint32_t traits)
{
    Cache& c = TheCache();
    auto key = std::make_pair(family, traits);
    if (auto it = c.lookups.find(key); it != c.lookups.end())
        return it->second;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, traits & kBoldTrait ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, traits & kItalicTrait ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    // Condensed wins when both widths are asked for.
    FcPatternAddInteger(pat, FC_WIDTH, traits & kCondensedTrait ? FC_WIDTH_CONDENSED : traits & kExpandedTrait ? FC_WIDTH_EXPANDED : FC_WIDTH_NORMAL);
    // Fontconfig expects both substitutions before a match. FcFontMatch then returns the nearest
    // font, which may be of another family than the one asked for.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    const FontFile* out = nullptr;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        std::string path(reinterpret_cast<const char*>(file));
        // The first match opens the file and later ones reuse it. If opening fails the slot stays
        // null, and another request that leads to this path tries again.
        auto& slot = c.files[path];
        if (!slot)
            slot = FontFile::Open(c.ft, path, TraitsOfPattern(match));
        FcChar8* fam = nullptr;
        if (slot && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch)
            slot->family = reinterpret_cast<const char*>(fam);
        out = slot.get();
    }
    if (match)
        FcPatternDestroy(match);
    // Failures are stored too, so the same request does not reach fontconfig again until
    // CTFontResetCache.
    c.lookups[key] = out;
    return out;
}

}

CTFont::CTFont(const FontFile* file, std::string family, double size, double hscale)
    : m_file(file), m_family(std::move(family)), m_size(size), m_hscale(hscale)
{
}

Vireo::RefCountedObjPtr<CTFont> CTFont::Create(const std::string& family, double size, uint32_t traits, double hscale)
{
    const FontFile* f = Lookup(family, traits);
    if (!f)
        return nullptr;
    return Vireo::RefCountedObjPtr<CTFont>(new CTFont(f, family, size, hscale));
}

Vireo::RefCountedObjPtr<CTFont> CTFont::CopyWithSymbolicTraits(uint32_t traits) const
{
    uint32_t want = GetSymbolicTraits() | traits;
    const FontFile* f = Lookup(m_family, want);
    // Lookup may return a near match, so the face has to show every trait and the same family. A
    // bold font (0x02) asked for italic (0x01) wants 0x03, and a face with only 0x01 gives null.
    if (!f || (f->traits & want) != want || f->family != m_file->family)
        return nullptr;
    return Vireo::RefCountedObjPtr<CTFont>(new CTFont(f, m_family, m_size, m_hscale));
}

Vireo::RefCountedObjPtr<CTFont> CTFont::CopyWithScale(double hscale) const
{
    // The new scale replaces the old one and is not multiplied with it.
    return Vireo::RefCountedObjPtr<CTFont>(new CTFont(m_file, m_family, m_size, hscale));
}

uint32_t CTFont::GetSymbolicTraits() const { return m_file->traits; }
// At 12 points and 2048 units per em, an ascender of 1900 units comes to about 11.13 points.
double CTFont::Scale() const { return m_size / m_file->upem; }
double CTFont::Ascent() const { return m_file->ascender * Scale(); }
// The sign is turned, so a descender of -480 units gives 2.8125 points in that example.
double CTFont::Descent() const { return -m_file->descender * Scale(); }
double CTFont::Leading() const { return m_file->lineGap * Scale(); }
double CTFont::UnderlinePosition() const { return -m_file->underlinePosition * Scale(); }
const std::string& CTFont::FilePath() const { return m_file->path; }
hb_font_t* CTFont::HarfBuzzFont() const { return m_file->hbFont; }
cairo_font_face_t* CTFont::CairoFace() const { return m_file->cairoFace; }

void CTFontResetCache()
{
    // Only the requests are forgotten. The files stay because existing fonts point to them, and a
    // new lookup that ends at a known path uses the open file again.
    TheCache().lookups.clear();
}

}
