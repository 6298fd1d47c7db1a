#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo::solution {

// Little-endian fields with length-prefixed UTF-8 texts; every read is
// checked against the end, so a damaged record fails instead of overrunning.
class Writer {
public:
    void U8(uint8_t v) { m_b.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)); U16(uint16_t(v >> 16)); }
    void Bytes(const std::string& s) { U32(uint32_t(s.size())); m_b.insert(m_b.end(), s.begin(), s.end()); }
    void Text(const unistring& s) { Bytes(s.ToUTF8()); }
    const std::vector<uint8_t>& Data() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : m_b(b) {}
    bool U8(uint8_t& v) { if (m_p + 1 > m_b.size()) return Bad(); v = m_b[m_p++]; return true; }
    bool U16(uint16_t& v) { uint8_t a, b; if (!U8(a) || !U8(b)) return false; v = uint16_t(a | (b << 8)); return true; }
    bool U32(uint32_t& v) { uint16_t a, b; if (!U16(a) || !U16(b)) return false; v = a | (uint32_t(b) << 16); return true; }
    bool Bytes(std::string& s)
    {
        uint32_t n;
        if (!U32(n) || n > m_b.size() - m_p)
            return Bad();
        s.assign(reinterpret_cast<const char*>(m_b.data() + m_p), n);
        m_p += n;
        return true;
    }
    bool Text(unistring& s) { std::string u; if (!Bytes(u)) return false; s = unistring::FromUTF8(u); return true; }
    // A count of items each at least minBytes long that must fit in what is left.
    bool Count(uint32_t& n, size_t minBytes) { return U32(n) && (minBytes == 0 || n <= (m_b.size() - m_p) / minBytes) ? true : Bad(); }
    bool AtEnd() const { return m_p == m_b.size(); }
    bool Ok() const { return m_ok; }

private:
    bool Bad() { m_ok = false; return false; }
    const std::vector<uint8_t>& m_b;
    size_t m_p = 0;
    bool m_ok = true;
};

}
