#pragma once

#include "files/Nova11Styles.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vireo {
class HBAbstractKey;
class HBPosition;
}

namespace Nova11 {

// The part-definition record of the older layout format: one stored value
// of 38 bytes whose first byte is the tag 37.
class Definition {
public:
    static constexpr uint8_t kTag = 37;
    static constexpr size_t kSize = 38;
    // The part's alternate fill is used.
    static constexpr int16_t kHasAlternateFill = 0x0008;

    Definition();
    // The value under the key at the position; false, with the record as it
    // was, when it is missing, shorter than a record or of another tag.
    bool Read(const Vireo::HBPosition& position, const Vireo::HBAbstractKey& key);
    bool Read(const uint8_t* bytes, size_t size);

    int8_t GetKind() const { return m_kind; }
    int16_t GetFlags() const { return m_flags; }
    int16_t GetValue() const { return m_value; }
    int16_t GetFirst() const { return m_first; }
    int16_t GetSecond() const { return m_second; }
    const std::array<uint8_t, 6>& GetKey() const { return m_key; }
    const FillStyle& GetFill() const { return m_fill; }
    const FillStyle& GetAlternateFill() const { return m_alternateFill; }

private:
    int8_t m_kind = 9;
    int16_t m_flags = 0;
    int16_t m_value = 0;
    int16_t m_first = 0;
    int16_t m_second = 40;
    std::array<uint8_t, 6> m_key {};
    FillStyle m_fill;
    FillStyle m_alternateFill;
};

}
