/*
 * Holds an older layout object as common members plus a byte area whose meaning depends on the
 * type. Init fills the area with a type's defaults and Read decodes a stored record into the same
 * offsets, so the accessors serve both. Records carry a variable number of extra bytes; ReadExcess
 * keeps what fits and skips the rest, which leaves the stream at the end of the object. ToKey and
 * SerialBytes translate between six-byte keys and database keys.
 */
#include "files/Nova11LayoutObject.h"

#include <algorithm>
#include <cstring>

namespace Nova11 {

const LayoutObject::Key LayoutObject::kUnknownKey { 0xFF, 0xFF, 0, 0, 0, 0 };

namespace {

constexpr uint32_t kClearedWhenConverting = 0x00400000;
// Twelve bytes start here: the line style at 24 and the fill style at 30.
constexpr size_t kDrawStyleAt = 24;

DrawStyle Style(uint8_t linePattern, int8_t width, uint8_t lineGrey, uint8_t fillPattern, int8_t effect, uint8_t fillGrey)
{
    DrawStyle s;
    s.line = { linePattern, width, { lineGrey, lineGrey, lineGrey, 0 } };
    s.fill = { fillPattern, effect, { fillGrey, fillGrey, fillGrey, 0 } };
    return s;
}

}

// The area holds such values in the machine's own byte order, and memcpy allows any alignment.
// Offsets are not checked: at + 2 must lie within the area.
uint16_t LayoutObject::Get16(size_t at) const
{
    uint16_t v;
    std::memcpy(&v, m_area.data() + at, 2);
    return v;
}

uint32_t LayoutObject::Get32(size_t at) const
{
    uint32_t v;
    std::memcpy(&v, m_area.data() + at, 4);
    return v;
}

void LayoutObject::Set16(size_t at, uint16_t v) { std::memcpy(m_area.data() + at, &v, 2); }
void LayoutObject::Set32(size_t at, uint32_t v) { std::memcpy(m_area.data() + at, &v, 4); }

// All six bytes from at on must lie within the area.
LayoutObject::Key LayoutObject::GetKeyAt(size_t at) const
{
    Key k;
    std::copy(m_area.begin() + std::ptrdiff_t(at), m_area.begin() + std::ptrdiff_t(at + 6), k.begin());
    return k;
}

DrawStyle LayoutObject::GetDrawStyle() const
{
    DrawStyle s;
    s.ReadFrom(m_area.data() + kDrawStyleAt);
    return s;
}

void LayoutObject::SetDrawStyle(const DrawStyle& style) { style.WriteTo(m_area.data() + kDrawStyleAt); }

Vireo::HBAbstractKey LayoutObject::ToKey(const Key& b)
{
    if (b[0] == 0)
        return Vireo::KNull;
    // Tested before the length check, which would turn this marker into a null key.
    if (b[0] == 0xFF && b[1] == 0xFF)
        return Vireo::KUnknown;
    // A serial part: its length, then that many big-endian bytes.
    if (b[0] > 5)
        return Vireo::KNull;
    // Bytes 02 01 05 give serial 261; a serial of zero counts as null.
    uint64_t v = 0;
    for (size_t i = 1; i <= b[0]; ++i)
        v = v << 8 | b[i];
    return v ? Vireo::HBAbstractKey::Serial(v) : Vireo::KNull;
}

// The inverse of ToKey: 261 gives 02 01 05 00 00 00, and 0 gives six zeros, which ToKey reads as
// null. A value above five bytes keeps only its low five.
LayoutObject::Key LayoutObject::SerialBytes(uint64_t value)
{
    Key b {};
    uint8_t n = 0;
    for (uint64_t v = value; v && n < 5; v >>= 8)
        ++n;
    b[0] = n;
    for (uint8_t i = n; i >= 1; --i, value >>= 8)
        b[i] = uint8_t(value);
    return b;
}

void LayoutObject::Init(uint8_t type)
{
    m_x = m_y = m_width = m_height = 0;
    m_excess = 0;
    m_rotation = 0;
    m_key = {};
    m_area = {};
    m_type = type;
    m_portal = -1;
    // The same flags that Read gives for a stored flag word of zero.
    m_flags = kInvertedFlags;
    const DrawStyle framed = Style(2, 1, 0, 1, 0, 0xFF);
    switch (type) {
    case kField:
        std::copy(kUnknownKey.begin(), kUnknownKey.end(), m_area.begin());
        Set16(14, 1);
        Set16(26, 32);
        break;
    case kText:
        SetDrawStyle(Style(1, 0, 0xFF, 1, 0, 0xFF));
        break;
    case kGraphic:
        SetDrawStyle(Style(1, 0, 0xFF, 1, 0, 0xFF));
        Set16(18, 27);
        break;
    case kLine:
    case 5:
    case kRoundRect:
    case 7:
    case kTabControl:
        SetDrawStyle(framed);
        break;
    case kPortal: {
        std::copy(kUnknownKey.begin(), kUnknownKey.end(), m_area.begin());
        std::copy(kUnknownKey.begin(), kUnknownKey.end(), m_area.begin() + 6);
        Set16(16, 1);
        FillStyle none { 1, 0, { 0xFF, 0xFF, 0xFF, 0 } };
        none.WriteTo(m_area.data() + 18);
        break;
    }
    case kButton:
        // The object ends up with type kText, not the type asked for.
        m_type = kText;
        SetDrawStyle(Style(2, 1, 0, 2, 1, 0xC0));
        break;
    case kExternal:
    case kExternal2:
        Set16(6, 1);
        [[fallthrough]];
    case kTabPanel:
        SetDrawStyle(Style(2, 1, 0, 2, 0, 0xFF));
        break;
    default:
        break;
    }
}

void LayoutObject::Raw(Vireo::SwapIStream& in, size_t at, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        m_area[at + i] = in.GetByte();
}

// Uses up all remaining bytes but stores no more than max: 30 remaining with a max of 22 keeps 22
// and drops 8. Skipping the surplus keeps the following reads in step, and m_excess counts only
// the bytes kept.
void LayoutObject::ReadExcess(Vireo::SwapIStream& in, int& remaining, uint8_t* dest, int max)
{
    const int kept = std::clamp(remaining, 0, max);
    for (int i = 0; i < kept; ++i)
        dest[i] = in.GetByte();
    m_excess = uint8_t(m_excess + kept);
    for (int i = kept; i < remaining; ++i)
        in.GetByte();
    remaining = 0;
}

bool LayoutObject::Read(Vireo::SwapIStream& in, bool converting)
{
    if (in.Failed())
        return false;
    const float top = in.GetFloat(), left = in.GetFloat(), bottom = in.GetFloat(), right = in.GetFloat();
    m_x = left;
    m_y = top;
    // The record stores edges, so sizes are differences: left 10 and right 110 give width 100. A
    // right edge before the left one gives a negative width.
    m_width = double(right) - double(left);
    m_height = double(bottom) - double(top);
    m_type = in.GetByte();
    // For some types this length includes part of the fixed fields, which counted() takes off
    // again.
    int remaining = in.GetByte();
    m_flags = in.GetUInt32() ^ kInvertedFlags;
    if (converting)
        m_flags &= ~kClearedWhenConverting;
    m_portal = int16_t(in.GetUInt16());
    m_rotation = int16_t(in.GetUInt16());
    for (uint8_t& b : m_key)
        b = in.GetByte();
    m_excess = 0;
    // The area is not cleared first, so offsets the record does not cover keep what they held.
    uint8_t* area = m_area.data();
    // Fixed fields the extra length counts too.
    auto counted = [&](int n) { remaining = remaining > n ? remaining - n : 0; };

    switch (m_type) {
    case kField:
        Raw(in, 0, 14);
        Put16(in, 14);
        Put16(in, 26);
        Raw(in, 28, 2);
        Raw(in, 30, 6);
        ReadExcess(in, remaining, area + 16, 10);
        break;
    case kText:
        Put16(in, 22);
        Raw(in, 24, 12);
        ReadExcess(in, remaining, area, 22);
        break;
    case kGraphic:
        Raw(in, 0, 6);
        Put16(in, 18);
        Put32(in, 20);
        Raw(in, 24, 12);
        ReadExcess(in, remaining, area + 6, 12);
        break;
    case kLine:
    case 5:
    case kRoundRect:
    case 7:
        Raw(in, 24, 12);
        ReadExcess(in, remaining, area, 24);
        break;
    // A group end has 28 bytes of its own, then shares the value at 34 and the excess at 28 to 33
    // with a group start.
    case kGroupEnd:
        Raw(in, 0, 14);
        Put16(in, 14);
        Put16(in, 16);
        Put32(in, 18);
        Raw(in, 22, 6);
        [[fallthrough]];
    case kGroupStart:
        Put16(in, 34);
        ReadExcess(in, remaining, area + 28, 6);
        break;
    case kPortal:
        Raw(in, 6, 6);
        Put16(in, 12);
        Put16(in, 14);
        Put16(in, 16);
        Raw(in, 18, 6);
        Raw(in, 24, 12);
        // Preset because this key arrives only as excess bytes; a record without any leaves it
        // unknown.
        std::copy(kUnknownKey.begin(), kUnknownKey.end(), m_area.begin());
        ReadExcess(in, remaining, area, 6);
        break;
    case 13:
        Raw(in, 0, 6);
        Put16(in, 6);
        ReadExcess(in, remaining, area + 8, 28);
        break;
    case kTabControl:
        Put16(in, 16);
        Put16(in, 18);
        Put16(in, 22);
        Raw(in, 24, 12);
        // Three 16-bit values and twelve style bytes make 18. A length of 22 leaves 4, enough for
        // offsets 20 and 12 but not for 14.
        counted(18);
        for (size_t at : { size_t(20), size_t(12), size_t(14) }) {
            if (remaining < 2)
                break;
            Put16(in, at);
            remaining -= 2;
        }
        if (converting)
            Set16(14, Get16(20));
        ReadExcess(in, remaining, area, 12);
        break;
    case kTabPanel: {
        const int extra = remaining;
        Put16(in, 16);
        Put16(in, 18);
        Put16(in, 20);
        Put16(in, 22);
        Raw(in, 24, 12);
        // Four 16-bit values and twelve style bytes make 20.
        counted(20);
        // With a length of 40 or 56 the bytes left over are skipped and none are kept.
        ReadExcess(in, remaining, area, extra == 40 || extra == 56 ? 0 : 16);
        break;
    }
    case kExternal:
    case kExternal2:
        Raw(in, 0, 4);
        Put16(in, 4);
        Put16(in, 6);
        Raw(in, 24, 12);
        counted(20);
        // Fills offsets 8 to 23 at most, just short of the draw style at 24.
        ReadExcess(in, remaining, area + 8, 16);
        break;
    default:
        // An unknown type still uses up its extra bytes, so the next object can be read.
        ReadExcess(in, remaining, area, int(kAreaSize));
        break;
    }
    return !in.Failed();
}

}
