/*
 * Turns integers and text into a flat run of big-endian bytes and reads them back in the same
 * order, with no tags or field names, so both sides must agree on the sequence.
 */
#pragma once

// Big-endian byte records of the engine's own stored definitions.

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo::bytes {

class Writer {
public:
    void u8(uint8_t v) { m_b.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v >> 8)); u8(uint8_t(v)); }
    void u32(uint32_t v) { u16(uint16_t(v >> 16)); u16(uint16_t(v)); }
    void u64(uint64_t v) { u32(uint32_t(v >> 32)); u32(uint32_t(v)); }
    // The prefix counts UTF-8 bytes, not characters: "é" is stored as 00 00 00 02 C3 A9.
    void str(const unistring& s)
    {
        std::string u = s.ToUTF8();
        u32(uint32_t(u.size()));
        m_b.insert(m_b.end(), u.begin(), u.end());
    }
    std::vector<uint8_t>& out() { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// Reads past the end give zeros and clear ok().
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : m_b(b) {}
    uint8_t u8() { if (m_p >= m_b.size()) { m_ok = false; return 0; } return m_b[m_p++]; }
    // The high half is read in a statement of its own because C++ leaves the operand order of |
    // open.
    uint16_t u16() { uint16_t h = u8(); return uint16_t(h << 8 | u8()); }
    uint32_t u32() { uint32_t h = u16(); return h << 16 | u16(); }
    uint64_t u64() { uint64_t h = u32(); return h << 32 | u32(); }
    unistring str()
    {
        uint32_t n = u32();
        // Comparing with the bytes left avoids an overflow in m_p + n; moving to the end makes
        // later reads fail too.
        if (n > m_b.size() - m_p) { m_ok = false; m_p = m_b.size(); return {}; }
        std::string s(m_b.begin() + long(m_p), m_b.begin() + long(m_p + n));
        m_p += n;
        return unistring::FromUTF8(s);
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_p == m_b.size(); }

private:
    // Held by reference, so the buffer must outlive the reader.
    const std::vector<uint8_t>& m_b;
    size_t m_p = 0;
    bool m_ok = true;
};

}
