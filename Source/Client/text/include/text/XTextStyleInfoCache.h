/*
 * Keeps style and metric entries in a map and space widths in a separate list, and Reset empties
 * both together.
 */
#pragma once

#include "Plinth/CharacterStyle.h"
#include "text/XFontMetric.h"

#include <map>
#include <vector>

class XText;

struct XTextStyleInfo {
    Vireo::CharacterStyle style;
    XFontMetric metric;
    const Vireo::CharacterStyle& GetCharacterStyle() const { return style; }
    const XFontMetric& GetFontMetric() const { return metric; }
};

// Style and metrics per character-style run, and one space width per run.
class XTextStyleInfoCache {
public:
    explicit XTextStyleInfoCache(XText& text) : m_text(text) {}
    const XTextStyleInfo& GetStyleInfo(uint32_t offset);
    float GetSpaceWidth(uint32_t offset) const;
    void SaveSpaceWidth(uint32_t offset, float width);
    void Reset() { m_infos.clear(); m_spaces.clear(); }

private:
    uint32_t RunKey(uint32_t offset) const;
    XText& m_text;
    // Map nodes stay in place while others are added, so a reference to an entry holds until that
    // entry is erased or Reset runs.
    std::map<uint32_t, XTextStyleInfo> m_infos;
    std::vector<std::pair<uint32_t, float>> m_spaces;
};
