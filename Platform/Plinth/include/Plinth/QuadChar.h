#pragma once

#include <compare>
#include <cstdint>

namespace Vireo {

// A four-character code ('TEXT'), first character in the high byte.
class QuadChar {
public:
    constexpr QuadChar() = default;
    constexpr explicit QuadChar(uint32_t value) : m_value(value) {}
    constexpr QuadChar(char a, char b, char c, char d)
        : m_value(static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16
            | static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d)))
    {
    }

    constexpr uint32_t Value() const { return m_value; }
    // Character i (0 to 3) as a byte.
    constexpr uint8_t At(int i) const { return static_cast<uint8_t>(m_value >> (8 * (3 - i))); }

    friend constexpr auto operator<=>(QuadChar, QuadChar) = default;

private:
    uint32_t m_value = 0;
};

}
