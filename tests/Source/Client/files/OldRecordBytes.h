/*
 * Builds the bytes of older layout records one value at a time, to serve as exact input for tests.
 * Numbers go out high byte first, and each append call returns the record it changed, so calls
 * chain. The free functions start from a header of 32 bytes and add what one kind of object stores
 * after it; finished records can then be joined behind a count. Offsets follow from the order of
 * the calls alone, so moving or dropping one shifts whatever comes after it.
 */
#pragma once
// Bytes of older layout records, written as their format stores them.
#include "files/Nova11LayoutObject.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tn::test {

struct Record {
    std::vector<uint8_t> b;
    Record& U8(uint8_t v) { b.push_back(v); return *this; }
    Record& U16(uint16_t v) { return U8(uint8_t(v >> 8)).U8(uint8_t(v)); }
    Record& U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }
    // Sends the float's bits unchanged through U32: 10.0f is 0x41200000 and gives 41 20 00 00.
    Record& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    // The values count up from first and wrap after FF; they are not n copies. Bytes(6, 0) gives
    // 00 01 02 03 04 05.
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
        // The bounds take bytes 0 to 15, type and extra length 16 and 17, the flags 18 to 21, so
        // the index sits at 22 and 23. The header must already be there, since nothing is
        // appended.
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
        // Arguments come as left, top, right, bottom, but the record stores top, left, bottom,
        // right.
        r.F32(top).F32(left).F32(bottom).F32(right).U8(type).U8(extra).U32(storedFlags).U16(0xFFFF).U16(rotation);
        // Both branches write six bytes, so a header without a key is still 32 bytes long.
        return key ? r.U8(1).U8(key).U32(0) : r.U8(0).U8(0).U32(0);
    }
};

// A line pattern, width and grey, then a fill pattern, effect and colour.
inline Record& Draw(Record& r, uint8_t linePattern, int8_t width, uint8_t grey, uint8_t fillPattern, int8_t effect,
    uint8_t red = 40, uint8_t green = 50, uint8_t blue = 60)
{
    // Twelve bytes in all; a width of -1 goes out as FF.
    return r.U8(linePattern).U8(uint8_t(width)).U8(grey).U8(grey).U8(grey).U8(0).U8(fillPattern).U8(uint8_t(effect))
        .U8(red).U8(green).U8(blue).U8(0);
}

inline Record Text(float l, float t, float r, float b, uint8_t key, uint16_t textFlags = 0)
{
    Record rec = Record::Head(Nova11::LayoutObject::kText, 0, l, t, r, b, key);
    rec.U16(textFlags);
    return Draw(rec, 1, 0, 0, 1, 0);
}

// A field record; alias and field, when given, are the serial keys of
// its occurrence and field.
inline Record Field(float l, float t, float r, float b, uint8_t key, uint8_t alias = 0, uint8_t field = 0,
    uint16_t repetitions = 3, uint8_t displayType = 2)
{
    Record rec = Record::Head(Nova11::LayoutObject::kField, 0, l, t, r, b, key);
    // Both branches add 14 bytes (6 + 6 + 2), which keeps the repetitions at offset 46.
    if (alias)
        rec.U8(1).U8(alias).U32(0).U8(1).U8(field).U32(0).U16(1);
    else
        rec.Bytes(14, 0);
    return rec.U16(repetitions).U16(0x0022).U8(130).U8(displayType).Bytes(6, 0);
}

inline Record Shape(uint8_t type, float l, float t, float r, float b, uint8_t key, int8_t width, uint16_t rotation = 0)
{
    Record rec = Record::Head(type, 0, l, t, r, b, key, 0, rotation);
    return Draw(rec, 2, width, 0, 2, 0);
}

inline Record GroupStart(uint8_t key = 0) { return Record::Head(Nova11::LayoutObject::kGroupStart, 0, 0, 0, 0, 0, key).U16(0); }

inline Record GroupEnd(float l, float t, float r, float b, uint8_t key)
{
    return Record::Head(Nova11::LayoutObject::kGroupEnd, 0, l, t, r, b, key).Bytes(14, 0).U16(0).U16(0).U32(0).Bytes(6, 0).U16(0);
}

inline Record Tab(float l, float t, float r, float b, uint8_t key, uint16_t frontPanel, int16_t shape = 0)
{
    Record rec = Record::Head(Nova11::LayoutObject::kTabControl, 20, l, t, r, b, key);
    // The extra length of 20 in the header is what follows it: 6 bytes here, 12 from Draw and 2
    // for the front panel.
    rec.U16(1).U16(uint16_t(shape)).U16(0);
    return Draw(rec, 2, 3, 0x80, 2, 0).U16(frontPanel);
}

inline Record Panel(float l, float t, float r, float b, uint8_t key)
{
    Record rec = Record::Head(Nova11::LayoutObject::kTabPanel, 20, l, t, r, b, key);
    // Again 20 bytes after the header: 8 here and 12 from Draw.
    rec.U16(0).U16(0).U16(0).U16(0);
    return Draw(rec, 1, 0, 0, 2, 0, 200, 200, 200);
}

inline Record Portal(float l, float t, float r, float b, uint8_t key, int8_t lineWidth)
{
    Record rec = Record::Head(Nova11::LayoutObject::kPortal, 0, l, t, r, b, key);
    rec.Bytes(6, 0).U16(0).U16(4).U16(1).U8(1).U8(0).U32(0);
    return Draw(rec, 2, lineWidth, 0, 2, 0);
}

inline Record Closing(uint8_t type) { return Record::Head(type, 0, 0, 0, 0, 0, 0); }

inline Record List(const std::vector<Record>& records)
{
    Record all;
    // The count has 16 bits, so at most 65535 records fit; an empty list is just 00 00.
    all.U16(uint16_t(records.size()));
    for (const Record& r : records)
        all.Append(r);
    return all;
}

}
