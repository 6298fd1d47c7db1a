#include "text/XTextStyleInfoCache.h"

#include "text/XText.h"

uint32_t XTextStyleInfoCache::RunKey(uint32_t offset) const
{
    return m_text.CharacterStyles().IsEmpty() ? 0 : m_text.CharacterStyles().RunStartAt(offset);
}

const XTextStyleInfo& XTextStyleInfoCache::GetStyleInfo(uint32_t offset)
{
    uint32_t key = RunKey(offset);
    if (auto it = m_infos.find(key); it != m_infos.end())
        return it->second;
    Vireo::CharacterStyle s = m_text.GetStyle(offset);
    bool vertical = m_text.IsVerticalWriting() && !m_text.IsMaskTextEnabled();
    XTextStyleInfo info { s, XFontMetric(s, m_text.MapFont(s.font), vertical) };
    return m_infos.emplace(key, info).first->second;
}

float XTextStyleInfoCache::GetSpaceWidth(uint32_t offset) const
{
    uint32_t key = RunKey(offset);
    for (auto& s : m_spaces)
        if (s.first == key)
            return s.second;
    return -1;
}

void XTextStyleInfoCache::SaveSpaceWidth(uint32_t offset, float width) { m_spaces.push_back({ RunKey(offset), width }); }
