#pragma once

#include "files/Nova11Styles.h"

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vireo {
class HBAbstractKey;
class HBPosition;
}

namespace Nova11 {

// The layout-definition record of the older layout format. The point and
// the size are two big-endian 32-bit floats each (x then y, width then
// height).
class LayoutDef {
public:
    using Key = std::array<uint8_t, 6>;

    LayoutDef() { Reset(); }
    void Reset();
    // The value under the key at the position; files of versions 1203 and
    // 1204 store it without the leading word. False when there is no value;
    // a value cut short leaves the defaults for what is missing.
    bool Read(const Vireo::HBPosition& position, const Vireo::HBAbstractKey& key, bool noLeadingWord);
    void Read(const uint8_t* bytes, size_t size, bool noLeadingWord);

    uint32_t GetLeadingWord() const { return m_word; }
    const Key& GetKey() const { return m_key; }
    const std::array<uint8_t, 8>& GetSecondKey() const { return m_second; }
    uint32_t GetValue() const { return m_value; }
    uint16_t GetShortValue() const { return m_short; }
    const Vireo::CoordPoint& GetOrigin() const { return m_origin; }
    const Vireo::CoordSize& GetSize() const { return m_size; }
    const LineStyle& GetLineStyle() const { return m_line; }
    float GetFirstFloat() const { return m_floats[0]; }
    float GetSecondFloat() const { return m_floats[1]; }

private:
    uint32_t m_word = 0;
    Key m_key {};
    std::array<uint8_t, 8> m_second {};
    uint32_t m_value = 0;
    uint16_t m_short = 0;
    Vireo::CoordPoint m_origin;
    Vireo::CoordSize m_size;
    LineStyle m_line;
    std::array<float, 2> m_floats {};
};

}
