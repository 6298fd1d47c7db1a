/*
 * Appends values to a growing byte vector in the layout SwapIStream reads back, floating-point
 * numbers as their raw bit patterns.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vireo {

// Writes numbers most significant byte first into a byte buffer.
class SwapOStream {
public:
    void PutByte(uint8_t v) { m_bytes.push_back(v); }
    void PutUInt16(uint16_t v) { Put(v, 2); }
    void PutUInt32(uint32_t v) { Put(v, 4); }
    void PutUInt64(uint64_t v) { Put(v, 8); }
    void PutFloat(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutUInt32(bits);
    }
    void PutDouble(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        PutUInt64(bits);
    }
    // A 32-bit length, then the bytes.
    void PutString(const std::string& s)
    {
        PutUInt32(uint32_t(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }
    // Constant because no failure state is kept; a failed allocation throws from the vector.
    bool Failed() const { return false; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Put(uint64_t v, int n)
    {
        // Counts down so the top byte goes first: 0x0102 with n = 2 is shifted by 8, then 0,
        // appending 01 and 02.
        for (int i = n - 1; i >= 0; --i)
            m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t> m_bytes;
};

}
