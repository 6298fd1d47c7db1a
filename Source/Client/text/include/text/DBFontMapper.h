#pragma once

#include "CoreText/SystemFontManager.h"

#include <cstdint>
#include <map>

namespace Vireo {

// Maps a file's 16-bit font ids onto system font ids. The database engine
// will supply the real one with each file; until then the text engine keeps
// this small one: an id not listed maps onto itself.
class DBFontMapper {
public:
    void Map(uint16_t fileFontId, SystemFontID systemId) { m_map[fileFontId] = systemId; }
    SystemFontID MapToSystem(uint16_t fileFontId) const
    {
        auto it = m_map.find(fileFontId);
        return it == m_map.end() ? fileFontId : it->second;
    }

private:
    std::map<uint16_t, SystemFontID> m_map;
};

}
