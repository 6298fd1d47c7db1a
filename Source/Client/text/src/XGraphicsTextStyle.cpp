/*
 * Resolves requested fonts and faces to system ones and hands out platform text styles from one
 * shared cache. The style itself is the cache key, so its ordering decides which styles share a
 * platform object. A lookup stamps its entry with the current tick, and a miss on a full cache
 * first drops entries that have long gone unused.
 */
#include "text/XGraphicsTextStyle.h"

#include "framework/XKeyState.h"
#include "text/XColor.h"
#include "text/XCoreTextStyle.h"

#include <map>
#include <memory>

Vireo::SystemFontID XTextMapFileFont(const Vireo::DBFontMapper& mapper, uint16_t fileFontId)
{
    Vireo::unistring name = mapper.GetFontName(fileFontId);
    return name.empty() ? 0 : Vireo::SystemFontManager::RegisterFamily(name.ToUTF8());
}

namespace {

struct CacheEntry {
    std::unique_ptr<XCoreTextStyle> style;
    uint32_t lastUsed = 0;
};

std::map<XGraphicsTextStyle, CacheEntry>& PlatformCache()
{
    // Allocated once and not deleted here, so the cache stays usable while static objects are
    // destroyed at exit.
    static auto* cache = new std::map<XGraphicsTextStyle, CacheEntry>;
    return *cache;
}

}

XGraphicsTextStyle::XGraphicsTextStyle(const Vireo::CharacterStyle& style, const Vireo::DBFontMapper& mapper, bool vertical)
    : m_pointSize(style.size), m_color(IgColorFromStyleColor(style.color)), m_vertical(vertical)
{
    Vireo::SystemFontManager::MapToBestSystem(XTextMapFileFont(mapper, style.font), style.face, m_fontID, m_face);
}

XGraphicsTextStyle::XGraphicsTextStyle(Vireo::SystemFontID font, float size, uint16_t face, const igColor& color, bool vertical)
    : m_pointSize(size), m_color(color), m_vertical(vertical)
{
    Vireo::SystemFontManager::MapToBestSystem(font, face, m_fontID, m_face);
}

float XGraphicsTextStyle::GetPointSize() const
{
    // Small caps wins over superscript and subscript: size 10 gives 7.5, cut to 7, and the result
    // is at least 1.
    if (m_face & Vireo::BaseCharacterStyle::kSmallCaps) {
        float s = static_cast<float>(static_cast<int>(m_pointSize * 0.75f));
        return s < 1 ? 1 : s;
    }
    if (m_face & (Vireo::BaseCharacterStyle::kSuperscript | Vireo::BaseCharacterStyle::kSubscript)) {
        // Size 12 gives 6, which is raised to 7; size 16 gives 8 and stays.
        float s = static_cast<float>(static_cast<int>(m_pointSize * 0.5f));
        return s < 8 ? s + 1 : s;
    }
    return m_pointSize;
}

bool XGraphicsTextStyle::operator<(const XGraphicsTextStyle& o) const
{
    if (m_fontID != o.m_fontID) return m_fontID < o.m_fontID;
    // Comparing the effective size and the face bits in 0x6300 lets styles with different raw
    // values share an entry.
    float a = GetPointSize(), b = o.GetPointSize();
    if (a != b) return a < b;
    uint16_t fa = m_face & 0x6300, fb = o.m_face & 0x6300;
    if (fa != fb) return fa < fb;
    if (m_color < o.m_color) return true;
    if (o.m_color < m_color) return false;
    return m_vertical < o.m_vertical;
}

XCoreTextStyle& XGraphicsTextStyle::GetPlatformTextStyle() const
{
    auto& cache = PlatformCache();
    uint32_t now = XEvt::TickCount();
    if (auto it = cache.find(*this); it != cache.end()) {
        it->second.lastUsed = now;
        return *it->second.style;
    }
    // A purge destroys old styles, so do not keep a returned reference across later lookups.
    if (cache.size() > 4999)
        Purge();
    CacheEntry e { std::make_unique<XCoreTextStyle>(*this), now };
    auto& slot = cache[*this];
    slot = std::move(e);
    return *slot.style;
}

void XGraphicsTextStyle::Purge()
{
    auto& cache = PlatformCache();
    uint32_t now = XEvt::TickCount();
    // The unsigned subtraction gives the right age even after the tick counter wraps.
    for (auto it = cache.begin(); it != cache.end();) {
        // Unused for over 15 minutes of 60 ticks a second.
        if (now - it->second.lastUsed > 15 * 3600) it = cache.erase(it);
        else ++it;
    }
}

size_t XGraphicsTextStyle::PlatformCacheSize() { return PlatformCache().size(); }
