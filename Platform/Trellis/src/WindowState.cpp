/*
 * Stores a window's state as a compact run of bytes and reads it back, and also converts an older
 * record layout. Writer and Reader put the high byte first, so the bytes are the same on any
 * machine. Write and Read must go through the fields in the same order, since nothing in the bytes
 * names them. Read gives no value for bytes that do not fit exactly, while FromOlderRecord falls
 * back to the default state.
 */
#include "Trellis/WindowState.h"

#include <bit>

namespace Vireo {

namespace {

class Writer {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    void F64(double v) { Bytes(std::bit_cast<uint64_t>(v), 8); }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    void Bytes(uint64_t v, int n)
    {
        // The value 0x0102 in two bytes is written as 0x01, then 0x02.
        for (int i = n - 1; i >= 0; --i)
            m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t> m_bytes;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool U8(uint8_t& v) { return Bytes(v, 1); }
    bool U16(uint16_t& v) { return Bytes(v, 2); }
    bool I16(int16_t& v)
    {
        uint16_t u = 0;
        const bool ok = U16(u);
        // The 16 bits are taken as signed again, so 0xFFFF gives -1, matching the cast in Write.
        v = int16_t(u);
        return ok;
    }
    bool U32(uint32_t& v) { return Bytes(v, 4); }
    bool F64(double& v)
    {
        uint64_t u = 0;
        const bool ok = Bytes(u, 8);
        v = std::bit_cast<double>(u);
        return ok;
    }
    size_t Left() const { return m_bytes.size() - m_at; }

private:
    template <typename T>
    bool Bytes(T& v, size_t n)
    {
        // A short read takes no bytes and leaves v alone, though I16 and F64 then set their own
        // result to 0.
        if (Left() < n)
            return false;
        uint64_t out = 0;
        for (size_t i = 0; i < n; ++i)
            out = (out << 8) | m_bytes[m_at++];
        v = T(out);
        return true;
    }
    // Only a reference is held, so the bytes must outlive the Reader.
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

}

std::vector<uint8_t> WindowState::Write() const
{
    Writer w;
    // The form number comes first so that Read can turn away another layout before it takes any
    // field.
    w.U8(kForm);
    for (int16_t v : values)
        w.U16(uint16_t(v));
    w.U32(flags);
    w.U8(extra);
    w.U8(gridFlags);
    w.F64(gridSpacing);
    w.U16(gridSteps);
    w.U8(gridExtra);
    w.U8(guideFlags);
    w.U16(uint16_t(guides.size()));
    for (const TGuide& g : guides) {
        w.U32(uint32_t(g.type));
        w.U32(g.flags);
        w.F64(g.position);
    }
    w.U32(extendedFlags);
    return w.Take();
}

std::optional<WindowState> WindowState::Read(const std::vector<uint8_t>& bytes)
{
    Reader r(bytes);
    WindowState s;
    uint8_t form = 0;
    if (!r.U8(form) || form != kForm)
        return std::nullopt;
    for (int16_t& v : s.values)
        if (!r.I16(v))
            return std::nullopt;
    uint16_t count = 0;
    if (!r.U32(s.flags) || !r.U8(s.extra) || !r.U8(s.gridFlags) || !r.F64(s.gridSpacing) || !r.U16(s.gridSteps)
        || !r.U8(s.gridExtra) || !r.U8(s.guideFlags) || !r.U16(count))
        return std::nullopt;
    // Each guide takes 16 bytes: a count past what is there is refused.
    if (size_t(count) * 16 > r.Left())
        return std::nullopt;
    // The size of a guide is 4 bytes of type, 4 of flags and 8 of position. With count 3, at least
    // 48 bytes must be left before this loop starts.
    for (uint16_t i = 0; i < count; ++i) {
        TGuide g;
        uint32_t type = 0;
        if (!r.U32(type) || !r.U32(g.flags) || !r.F64(g.position))
            return std::nullopt;
        g.type = int32_t(type);
        s.guides.push_back(g);
    }
    // Bytes left after the last field mean the record is not of this form, so it is refused as a
    // whole.
    if (!r.U32(s.extendedFlags) || r.Left() != 0)
        return std::nullopt;
    return s;
}

WindowState WindowState::FromOlderRecord(const std::vector<uint8_t>& bytes)
{
    // Eight 16-bit values, the flags, two bytes, the grid spacing, the two
    // guide positions and two bytes read and left.
    Reader r(bytes);
    // Everything is read into locals first, so a short record gives the plain default and never a
    // mix of the two. A full record takes 42 bytes.
    std::array<int16_t, 8> values {};
    for (int16_t& v : values)
        if (!r.I16(v))
            return Default();
    uint32_t oldFlags = 0;
    uint8_t e1 = 0, e2 = 0, ignored = 0;
    int16_t spacing = 0;
    double first = 0, second = 0;
    if (!r.U32(oldFlags) || !r.U8(e1) || !r.U8(e2) || !r.I16(spacing) || !r.F64(first) || !r.F64(second)
        || !r.U8(ignored) || !r.U8(ignored))
        return Default();
    // A record with more after it had its guides at 60, 60.
    if (r.Left() > 0)
        first = second = 60.0;
    WindowState s;
    s.values = values;
    // The old flags are kept as they are, and bit 0x800000 also turns on bit 0x10.
    s.flags = oldFlags | ((oldFlags & 0x800000) ? 0x10 : 0);
    s.extra = e1;
    // Snapping counts only while the grid is shown: old flags 0x6 give both bits, 0x4 only the
    // shown bit, and 0x2 neither.
    s.gridFlags = uint8_t(((oldFlags & 0x4) ? kGridShown : 0) | ((oldFlags & 0x4) && (oldFlags & 0x2) ? kGridSnaps : 0));
    s.gridSpacing = double(spacing);
    s.gridSteps = 1;
    s.gridExtra = e2;
    // One old bit stood for both, so the guides are shown and snapping together or not at all.
    s.guideFlags = (oldFlags & 0x8) ? uint8_t(kGuidesShown | kGuidesSnap) : 0;
    // The positions change places here: the record's second one belongs to the horizontal guide,
    // which comes first in the list.
    s.guides = { TGuide { TGuide::kHorizontal, 2, second }, TGuide { TGuide::kVertical, 2, first } };
    s.extendedFlags = 0;
    return s;
}

}
