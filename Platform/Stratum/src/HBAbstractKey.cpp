/*
 * Builds the byte-string keys under which values are stored, and takes them apart again. The
 * factories encode one part each so that comparing bytes gives the order of the numbers or texts,
 * and Append joins parts with no separator. No part records its type: IsSerial, GetSerialKeyValue
 * and FirstPart read the first byte as a length, which fits only serial parts. PrefixEnd turns a
 * key into the upper bound of its subtree, which HBFile uses for its range queries. The constants
 * at the end are short keys made by the same factories.
 */
#include "Stratum/HBAbstractKey.h"

#include <algorithm>
#include <cstring>

namespace Vireo {

namespace {

// The value's low bytes, most significant first, after `lead` bytes left
// for the caller.
std::vector<uint8_t> BigEndianBytes(uint64_t v, int bytes, size_t lead = 0)
{
    std::vector<uint8_t> b(lead + static_cast<size_t>(bytes));
    // i stays one above the byte written, so the unsigned index cannot wrap below zero when lead
    // is 0.
    for (size_t i = b.size(); i > lead; --i) {
        b[i - 1] = uint8_t(v & 0xFF);
        v >>= 8;
    }
    return b;
}

HBAbstractKey BigEndian(uint64_t v, int bytes) { return HBAbstractKey(BigEndianBytes(v, bytes)); }

}

HBAbstractKey HBAbstractKey::Byte(uint8_t v) { return HBAbstractKey({ v }); }
// Flipping the sign bit puts negative numbers first in byte order: -1 becomes 7F FF, 0 becomes 80
// 00 and 1 becomes 80 01.
HBAbstractKey HBAbstractKey::Int16(int16_t v) { return BigEndian(uint16_t(v) ^ 0x8000u, 2); }
HBAbstractKey HBAbstractKey::Int32(int32_t v) { return BigEndian(uint32_t(v) ^ 0x80000000u, 4); }
// Unsigned values keep their bits, so 1 gives 00 00 00 01 here but 80 00 00 01 from Int32; a key
// must be looked up with the factory that made it.
HBAbstractKey HBAbstractKey::UInt32(uint32_t v) { return BigEndian(v, 4); }
HBAbstractKey HBAbstractKey::Int64(int64_t v) { return BigEndian(uint64_t(v) ^ 0x8000000000000000ull, 8); }

// The leading length makes shorter numbers sort first: 255 is 01 FF and 256 is 02 01 00. Zero has
// no value bytes and is the single byte 00.
HBAbstractKey HBAbstractKey::Serial(uint64_t v)
{
    int n = 0;
    for (uint64_t t = v; t; t >>= 8)
        ++n;
    // The length byte, then the value's bytes, in one allocation.
    std::vector<uint8_t> b = BigEndianBytes(v, n, 1);
    b[0] = uint8_t(n);
    return HBAbstractKey(std::move(b));
}

// The closing zero byte keeps "ab" before "abc" even when more parts follow, as 00 is less than
// 63.
HBAbstractKey HBAbstractKey::Text(const unistring& v)
{
    std::string s = v.ToUTF8();
    std::vector<uint8_t> b(s.begin(), s.end());
    b.push_back(0);
    return HBAbstractKey(std::move(b));
}

HBAbstractKey& HBAbstractKey::Append(const HBAbstractKey& k)
{
    m_bytes.insert(m_bytes.end(), k.m_bytes.begin(), k.m_bytes.end());
    return *this;
}

// Judges by shape alone: Byte(1) followed by Byte(5) also passes, as serial 5. The limit of 8 is
// what fits a uint64_t.
bool HBAbstractKey::IsSerial() const
{
    return !m_bytes.empty() && m_bytes[0] <= 8 && m_bytes.size() == size_t(m_bytes[0]) + 1;
}

// Returns 0 both for Serial(0) and for a key that is not serial; IsSerial tells them apart.
uint64_t HBAbstractKey::GetSerialKeyValue() const
{
    if (!IsSerial())
        return 0;
    uint64_t v = 0;
    for (size_t i = 1; i < m_bytes.size(); ++i)
        v = (v << 8) | m_bytes[i];
    return v;
}

HBAbstractKey HBAbstractKey::FirstPart() const
{
    if (m_bytes.empty())
        return {};
    // The minimum keeps the end inside the key when the first byte is a tag and no length: 28 01
    // 03 comes back whole, while 02 01 00 05 gives 02 01 00.
    const size_t n = m_bytes[0] == 0 ? 1 : std::min<size_t>(m_bytes.size(), size_t(m_bytes[0]) + 1);
    return HBAbstractKey(std::vector<uint8_t>(m_bytes.begin(), m_bytes.begin() + long(n)));
}

bool HBAbstractKey::StartsWith(const HBAbstractKey& p) const
{
    // The sizes are compared first because std::equal would read past the end of a shorter key. An
    // empty prefix matches every key.
    return p.m_bytes.size() <= m_bytes.size() && std::equal(p.m_bytes.begin(), p.m_bytes.end(), m_bytes.begin());
}

// Counts bytes, not parts. CopyTree cuts off the old root this way; for the root itself nothing
// remains, so it lands exactly on the new root.
HBAbstractKey HBAbstractKey::Suffix(size_t from) const
{
    if (from >= m_bytes.size())
        return {};
    return HBAbstractKey(std::vector<uint8_t>(m_bytes.begin() + long(from), m_bytes.end()));
}

// The first key after all that begin with this one: 02 01 gives 02 02, and 02 FF gives 03, as a
// trailing FF cannot be raised. An empty result means there is no upper bound, and callers must
// then leave that condition out.
std::vector<uint8_t> HBAbstractKey::PrefixEnd() const
{
    std::vector<uint8_t> b = m_bytes;
    while (!b.empty()) {
        if (b.back() != 0xFF) {
            ++b.back();
            return b;
        }
        b.pop_back();
    }
    return b;
}

int HBAbstractKey::Compare(const HBAbstractKey& o) const
{
    // Bytewise, a key before the longer keys it begins. The vectors' own
    // three-way compare makes g++ 12 warn wrongly in Release builds.
    const size_t n = std::min(m_bytes.size(), o.m_bytes.size());
    // memcmp is skipped for a length of 0, as an empty vector's data may be null.
    if (const int c = n ? std::memcmp(m_bytes.data(), o.m_bytes.data(), n) : 0)
        return c < 0 ? -1 : 1;
    return m_bytes.size() < o.m_bytes.size() ? -1 : m_bytes.size() > o.m_bytes.size() ? 1 : 0;
}

unistring HBAbstractKey::InternalKeyToText() const
{
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : m_bytes) {
        s.push_back(hex[b >> 4]);
        s.push_back(hex[b & 15]);
    }
    return unistring::FromASCII(s);
}

// Reads either case. One bad digit gives an empty key, the same result as empty text, and a last
// digit without a partner is not read.
HBAbstractKey HBAbstractKey::TextToInternalKey(const unistring& text)
{
    auto nibble = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        return -1;
    };
    std::vector<uint8_t> b;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int h = nibble(text[i]), l = nibble(text[i + 1]);
        if (h < 0 || l < 0)
            return {};
        b.push_back(uint8_t(h * 16 + l));
    }
    return HBAbstractKey(std::move(b));
}

const HBAbstractKey KNull;
// Both bytes are FF, so PrefixEnd of this key is empty.
const HBAbstractKey KUnknown = HBAbstractKey::Byte(0xFF) + HBAbstractKey::Byte(0xFF);
const HBAbstractKey KIndex = HBAbstractKey::Serial(1);
const HBAbstractKey KOne = HBAbstractKey::Byte(1);

// KStatus and KVersion together, 02 01, are where HBFile keeps the format version. These values
// are stored in files, so changing one makes existing entries unreachable.
const HBAbstractKey KStatus = HBAbstractKey::Byte(2);
const HBAbstractKey KVersion = HBAbstractKey::Byte(1);
const HBAbstractKey KPageFormat = HBAbstractKey::Byte(3);
const HBAbstractKey KPrintSettings = HBAbstractKey::Byte(4);
const HBAbstractKey KProfile = HBAbstractKey::Byte(5);
const HBAbstractKey KProfileExtended = HBAbstractKey::Byte(6);
const HBAbstractKey KLastViewOrdering = HBAbstractKey::Byte(7);
const HBAbstractKey KDescription = HBAbstractKey::Byte(8);
const HBAbstractKey KState = HBAbstractKey::Byte(38);
const HBAbstractKey KAutoValue = HBAbstractKey::Byte(50);
const HBAbstractKey KMessage = HBAbstractKey::Byte(51);
const HBAbstractKey KMinValue = HBAbstractKey::Byte(52);
const HBAbstractKey KMaxValue = HBAbstractKey::Byte(53);
const HBAbstractKey KLookupValue = HBAbstractKey::Byte(54);
const HBAbstractKey KBaseDirectories = HBAbstractKey::Byte(55);
const HBAbstractKey KHostedTag = HBAbstractKey::Byte(56);
const HBAbstractKey KItems = HBAbstractKey::Byte(9);
const HBAbstractKey KTemp = HBAbstractKey::Byte(10);
const HBAbstractKey KLayoutDefs = HBAbstractKey::Byte(40);
const HBAbstractKey KScriptDefs = HBAbstractKey::Byte(41);
const HBAbstractKey KMenuDefs = HBAbstractKey::Byte(42);
const HBAbstractKey KThemeDefs = HBAbstractKey::Byte(43);
const HBAbstractKey KLocalToFile = HBAbstractKey::Byte(44);
const HBAbstractKey KBinaryData = HBAbstractKey::Byte(45);
const HBAbstractKey KClientUserData = HBAbstractKey::Byte(20);
const HBAbstractKey KRequests = HBAbstractKey::Byte(21);
// Below every serial key: a serial part never starts with 0.
const HBAbstractKey KSerNum = HBAbstractKey::Byte(0);
// The numbers do not run in order down the list, so look through all of it before choosing a new
// one. HBFile also uses 14 under KStatus, which has no constant here.
const HBAbstractKey KType = HBAbstractKey::Byte(11);
const HBAbstractKey KCount = HBAbstractKey::Byte(12);
const HBAbstractKey KDefaults = HBAbstractKey::Byte(13);
const HBAbstractKey KSavedFinds = HBAbstractKey::Byte(22);
const HBAbstractKey KCustomList = HBAbstractKey::Byte(23);
const HBAbstractKey KNameList = HBAbstractKey::Byte(24);
const HBAbstractKey KClientUserDataRequests = HBAbstractKey::Byte(25);
const HBAbstractKey KSSpellOptions = HBAbstractKey::Byte(30);
const HBAbstractKey KList = HBAbstractKey::Byte(60);
const HBAbstractKey KFormat = HBAbstractKey::Byte(61);
const HBAbstractKey KCFConditions = HBAbstractKey::Byte(62);
const HBAbstractKey KTabOrder = HBAbstractKey::Byte(63);
const HBAbstractKey KSortOrder = HBAbstractKey::Byte(64);
const HBAbstractKey KScriptTriggers = HBAbstractKey::Byte(65);
const HBAbstractKey KName = HBAbstractKey::Byte(66);
const HBAbstractKey KTableAliasCatalog = HBAbstractKey::Byte(67);
const HBAbstractKey KMemberFlags = HBAbstractKey::Byte(68);
const HBAbstractKey KPrivateMemberFlags = HBAbstractKey::Byte(69);
const HBAbstractKey KAuthFileCatalog = HBAbstractKey::Byte(70);

}
