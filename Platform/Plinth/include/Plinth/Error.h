#pragma once

#include <cstdint>

namespace Vireo {

// The error value of the outside libraries: a 16-bit code, 0 meaning
// success, with an index into an error text table.
class Error {
public:
    constexpr Error() = default;
    constexpr Error(int16_t code, int16_t textIndex = 0) : m_code(code), m_textIndex(textIndex) {}

    constexpr int16_t Code() const { return m_code; }
    constexpr int16_t TextIndex() const { return m_textIndex; }
    constexpr bool IsOK() const { return m_code == 0; }
    constexpr bool IsError() const { return m_code != 0; }
    constexpr explicit operator bool() const { return m_code != 0; }

    void Set(int16_t code, int16_t textIndex = 0) { m_code = code; m_textIndex = textIndex; }
    void Clear() { m_code = 0; m_textIndex = 0; }

    friend constexpr bool operator==(const Error& a, const Error& b) { return a.m_code == b.m_code; }
    friend constexpr bool operator==(const Error& a, int code) { return a.m_code == code; }

private:
    int16_t m_code = 0;
    int16_t m_textIndex = 0;
};

}
