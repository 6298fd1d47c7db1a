#pragma once
// Bytes of older layout records, written as their format stores them.
#include <cstdint>
#include <cstring>
#include <vector>

namespace tn::test {

struct Record {
    std::vector<uint8_t> b;
    Record& U8(uint8_t v) { b.push_back(v); return *this; }
    Record& U16(uint16_t v) { return U8(uint8_t(v >> 8)).U8(uint8_t(v)); }
    Record& U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }
    Record& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Record& Bytes(size_t n, uint8_t first)
    {
        for (size_t i = 0; i < n; ++i)
            U8(uint8_t(first + i));
        return *this;
    }
    Record& Append(const Record& r)
    {
        b.insert(b.end(), r.b.begin(), r.b.end());
        return *this;
    }
    // The portal index of a record made by Head.
    Record& InPortal(int16_t portal)
    {
        b[22] = uint8_t(uint16_t(portal) >> 8);
        b[23] = uint8_t(portal);
        return *this;
    }
    // Bounds 10, 20, 50, 120; the type, extra length and stored flags;
    // portal -1, rotation 90, key 03 00 00 07 ...
    static Record Head(uint8_t type, uint8_t extra, uint32_t storedFlags = 0)
    {
        Record r;
        r.F32(10).F32(20).F32(50).F32(120).U8(type).U8(extra).U32(storedFlags).U16(0xFFFF).U16(90);
        return r.U8(3).U8(0).U8(0).U8(7).U8(0).U8(0);
    }
    // A header with the bounds and the serial key given (0: none).
    static Record Head(uint8_t type, uint8_t extra, float left, float top, float right, float bottom, uint8_t key,
        uint32_t storedFlags = 0, uint16_t rotation = 0)
    {
        Record r;
        r.F32(top).F32(left).F32(bottom).F32(right).U8(type).U8(extra).U32(storedFlags).U16(0xFFFF).U16(rotation);
        return key ? r.U8(1).U8(key).U32(0) : r.U8(0).U8(0).U32(0);
    }
};

}
