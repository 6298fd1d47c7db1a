/*
 * Decodes a tagged record of fixed size, from a database position or from raw bytes. The first
 * overload fetches kSize bytes and leaves the checking of the tag to the second.
 */
#include "files/Nova11Definition.h"

#include "Stratum/HBPosition.h"

#include <algorithm>
#include <vector>

namespace Nova11 {

namespace {

// The cast restores the sign: bytes FF FE give -2.
int16_t Big16(const uint8_t* b) { return int16_t(uint16_t(b[0] << 8 | b[1])); }

}

Definition::Definition()
{
    m_fill = { 1, 0, { 0xFF, 0xFF, 0xFF, 0 } };
    m_alternateFill = { 1, 0, { 0, 0, 0, 0 } };
}

bool Definition::Read(const Vireo::HBPosition& position, const Vireo::HBAbstractKey& key)
{
    Vireo::HBCharIStream in(position, key);
    std::vector<uint8_t> bytes(kSize);
    if (!in.Exists() || in.Remaining() < kSize || !in.Read(bytes.data(), kSize))
        return false;
    return Read(bytes.data(), bytes.size());
}

bool Definition::Read(const uint8_t* b, size_t size)
{
    // Checked before the first assignment, so a refused record changes no member.
    if (!b || size < kSize || b[0] != kTag)
        return false;
    m_kind = int8_t(b[1]);
    m_flags = Big16(b + 2);
    m_value = Big16(b + 4);
    m_first = Big16(b + 6);
    m_second = Big16(b + 8);
    std::copy(b + 10, b + 16, m_key.begin());
    m_fill.ReadFrom(b + 26);
    m_alternateFill.ReadFrom(b + 32);
    return true;
}

}
