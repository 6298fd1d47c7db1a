/*
 * Owns a byte vector and reads it front to back, with numbers assembled by shifts so that the
 * host's byte order does not matter. Failure is sticky, so a caller can read a whole record and
 * test Failed once afterwards.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vireo {

// Reads numbers stored most significant byte first. Reading past the end
// fails the stream; a failed stream answers zeros from then on.
class SwapIStream {
public:
    explicit SwapIStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    uint8_t GetByte() { return uint8_t(Get(1)); }
    uint16_t GetUInt16() { return uint16_t(Get(2)); }
    uint32_t GetUInt32() { return uint32_t(Get(4)); }
    uint64_t GetUInt64() { return Get(8); }
    float GetFloat()
    {
        const uint32_t bits = GetUInt32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double GetDouble()
    {
        const uint64_t bits = GetUInt64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string GetString()
    {
        const uint32_t n = GetUInt32();
        // The length comes from the data, so it is checked before copying: a length of 10 with 4
        // bytes left fails the stream, the length field already consumed.
        if (m_failed || n > m_bytes.size() - m_pos) {
            m_failed = true;
            return {};
        }
        std::string s(m_bytes.begin() + std::ptrdiff_t(m_pos), m_bytes.begin() + std::ptrdiff_t(m_pos + n));
        m_pos += n;
        return s;
    }
    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    size_t Remaining() const { return m_bytes.size() - m_pos; }
    void SetFailed() { m_failed = true; }

private:
    uint64_t Get(size_t n)
    {
        // m_pos never exceeds the size, so this subtraction cannot wrap. A failed read leaves
        // m_pos where it was.
        if (m_failed || n > m_bytes.size() - m_pos) {
            m_failed = true;
            return 0;
        }
        uint64_t v = 0;
        // Bytes 01 02 give 1, then 1 << 8 | 2 = 258.
        for (size_t i = 0; i < n; ++i)
            v = v << 8 | m_bytes[m_pos++];
        return v;
    }
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
    bool m_failed = false;
};

}
