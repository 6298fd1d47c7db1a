/*
 * Reads an older layout definition, whose record may end early. The position overload fetches the
 * bytes and the other fills the members in order, stopping at the first incomplete one. Members
 * after that keep what they held, so an object used again needs Reset first.
 */
#include "files/Nova11LayoutDef.h"

#include "files/Nova11LayoutObject.h"

#include "Plinth/SwapIStream.h"
#include "Stratum/HBPosition.h"

#include <vector>

namespace Nova11 {

void LayoutDef::Reset()
{
    m_word = 0x00F30020;
    m_key = LayoutObject::kUnknownKey;
    m_second = {};
    std::copy(LayoutObject::kUnknownKey.begin(), LayoutObject::kUnknownKey.end(), m_second.begin());
    m_value = 0;
    m_short = 2;
    m_origin = { 36, 36 };
    m_size = { 0, 0 };
    m_line = { 2, -1, { 0x80, 0x80, 0x80, 0 } };
    m_floats = { 0, 0 };
}

// False means that the record does not exist; a short record still returns true.
bool LayoutDef::Read(const Vireo::HBPosition& position, const Vireo::HBAbstractKey& key, bool noLeadingWord)
{
    Vireo::HBCharIStream in(position, key);
    if (!in.Exists())
        return false;
    std::vector<uint8_t> bytes(in.Remaining());
    in.Read(bytes.data(), bytes.size());
    Read(bytes.data(), bytes.size(), noLeadingWord);
    return true;
}

void LayoutDef::Read(const uint8_t* bytes, size_t size, bool noLeadingWord)
{
    Vireo::SwapIStream in(std::vector<uint8_t>(bytes, bytes + (bytes ? size : 0)));
    // Each field read whole keeps its value; the first one cut short ends
    // the record with the defaults after it.
    auto take = [&](auto& field, auto value) {
        if (!in.Failed())
            field = value;
        return !in.Failed();
    };
    // Reads into a copy, so a run cut short leaves the field as it was.
    auto raw = [&](auto& field) {
        auto read = field;
        for (uint8_t& b : read)
            b = in.GetByte();
        return take(field, read);
    };
    // Records without the leading word start at the key, and m_word then keeps its value.
    if (!noLeadingWord && !take(m_word, in.GetUInt32()))
        return;
    if (!raw(m_key) || !raw(m_second) || !take(m_value, in.GetUInt32()) || !take(m_short, in.GetUInt16()))
        return;
    // Both halves are read before the check, so a point of which only x is present is dropped
    // whole.
    const float x = in.GetFloat(), y = in.GetFloat();
    if (!take(m_origin, Vireo::CoordPoint { x, y }))
        return;
    const float w = in.GetFloat(), h = in.GetFloat();
    if (!take(m_size, Vireo::CoordSize { w, h }))
        return;
    std::array<uint8_t, 6> line;
    if (!raw(line))
        return;
    m_line.ReadFrom(line.data());
    // Replaces the stored width; only pattern and colour come from the record.
    m_line.width = 1;
    const float first = in.GetFloat(), second = in.GetFloat();
    take(m_floats, std::array<float, 2> { first, second });
}

}
