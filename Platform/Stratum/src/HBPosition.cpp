/*
 * Gives access to the part of a file's key tree below an anchor key, with streams that read and
 * write single values there. Keys go to the file with the anchor in front and come back with it
 * cut off, so callers see relative keys. Listing and comparing are built on First and Next, and
 * serial keys on Children. The input stream loads its whole value when made; the output stream
 * gathers bytes in memory and stores them once, on closing. Both hold numbers big-endian.
 */
#include "Stratum/HBPosition.h"

#include <algorithm>
#include <cstring>

namespace Vireo {

DBError HBPosition::Get(const HBAbstractKey& key, std::vector<uint8_t>& value) const
{
    return m_file->Get(m_anchor + key, value);
}

DBError HBPosition::Put(const HBAbstractKey& key, const std::vector<uint8_t>& value)
{
    return m_file->Put(m_anchor + key, value);
}

bool HBPosition::Exists(const HBAbstractKey& key) const
{
    HBAbstractKey k;
    return m_file->NextKey(m_anchor + key, nullptr, k);
}

DBError HBPosition::Delete(const HBAbstractKey& key)
{
    return m_file->DeleteTree(m_anchor + key);
}

bool HBPosition::First(const HBAbstractKey& prefix, HBAbstractKey& key) const
{
    HBAbstractKey full;
    if (!m_file->NextKey(m_anchor + prefix, nullptr, full))
        return false;
    key = full.Suffix(m_anchor.Length());
    return true;
}

bool HBPosition::Next(const HBAbstractKey& prefix, HBAbstractKey& key) const
{
    // key is input and output: the full key to continue after is built before the result
    // overwrites it, which lets Keys pass one variable round its loop.
    HBAbstractKey after = m_anchor + key, full;
    if (!m_file->NextKey(m_anchor + prefix, &after, full))
        return false;
    key = full.Suffix(m_anchor.Length());
    return true;
}

bool HBPosition::Last(const HBAbstractKey& prefix, HBAbstractKey& key) const
{
    HBAbstractKey full;
    if (!m_file->PrevKey(m_anchor + prefix, nullptr, full))
        return false;
    key = full.Suffix(m_anchor.Length());
    return true;
}

std::vector<HBAbstractKey> HBPosition::Keys(const HBAbstractKey& prefix) const
{
    std::vector<HBAbstractKey> out;
    HBAbstractKey k;
    for (bool more = First(prefix, k); more; more = Next(prefix, k))
        out.push_back(k);
    return out;
}

std::vector<HBAbstractKey> HBPosition::Children() const
{
    std::vector<HBAbstractKey> out;
    for (const HBAbstractKey& k : Keys()) {
        HBAbstractKey head = k.FirstPart();
        // Only neighbours are compared, so this relies on the file giving keys with the same first
        // part one after another: A/1, A/2, B/1 gives A, B.
        if (out.empty() || out.back() != head)
            out.push_back(std::move(head));
    }
    return out;
}

DBError HBPosition::CopyTo(HBPosition& dest) const
{
    return m_file->CopyTree(m_anchor, *dest.m_file, dest.m_anchor);
}

DBError HBPosition::CopyFrom(const HBPosition& source, const HBAbstractKey& key)
{
    // A key the source lacks is no error, and what the destination holds under it stays.
    if (!source.Exists(key))
        return {};
    HBPosition dest = Child(key);
    return source.Child(key).CopyTo(dest);
}

// Takes the larger of the stored counter and the highest serial child, plus one: a counter of 5
// and a child 9 give 10. A counter that is missing or not 8 bytes long counts as 0. key is set
// only once the new counter is stored.
DBError HBPosition::GenerateSerialKey(HBAbstractKey& key)
{
    std::vector<uint8_t> bytes;
    uint64_t last = 0;
    if (!Get(KSerNum, bytes) && bytes.size() == 8)
        for (uint8_t b : bytes)
            last = last << 8 | b;
    // Keys already below the anchor are never handed out again.
    for (const HBAbstractKey& head : Children())
        if (head.IsSerial())
            last = std::max(last, head.GetSerialKeyValue());
    // The last serial handed out is 0xFFFFFFFF; after it the call fails and stores nothing.
    if (last >= 0xFFFFFFFFull)
        return DBError(DBErr::kDamaged);
    ++last;
    bytes.assign(8, 0);
    for (int i = 0; i < 8; ++i)
        bytes[size_t(i)] = uint8_t(last >> (56 - 8 * i));
    if (DBError e = Put(KSerNum, bytes))
        return e;
    key = HBAbstractKey::Serial(last);
    return {};
}

bool HBPosition::ContentsIdentical(const HBPosition& other) const
{
    std::vector<HBAbstractKey> mine = Keys(), theirs = other.Keys();
    if (mine != theirs)
        return false;
    std::vector<uint8_t> a, b;
    for (const HBAbstractKey& k : mine) {
        // A value that cannot be read on either side counts as a difference.
        if (Get(k, a) || other.Get(k, b) || a != b)
            return false;
    }
    return true;
}

HBCharIStream::HBCharIStream(const HBPosition& pos, const HBAbstractKey& key)
{
    m_exists = !pos.Get(key, m_data);
}

HBCharIStream::HBCharIStream(HBFile& file, const HBAbstractKey& key)
{
    m_exists = !file.Get(key, m_data);
}

bool HBCharIStream::Read(void* dest, size_t n)
{
    // A number is never read in part: with 3 bytes left, GetInt32 gives 0, and the position moves
    // to the end.
    if (n > Remaining()) {
        std::memset(dest, 0, n);
        m_pos = m_data.size();
        m_failed = true;
        return false;
    }
    std::memcpy(dest, m_data.data() + m_pos, n);
    m_pos += n;
    return true;
}

uint8_t HBCharIStream::GetByte()
{
    uint8_t v = 0;
    Read(&v, 1);
    return v;
}

int16_t HBCharIStream::GetInt16()
{
    uint8_t b[2];
    Read(b, 2);
    return int16_t(b[0] << 8 | b[1]);
}

int32_t HBCharIStream::GetInt32()
{
    uint8_t b[4];
    Read(b, 4);
    return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
}

int64_t HBCharIStream::GetInt64()
{
    // Through uint32_t, so that a low half with its top bit set is not sign-extended over the high
    // half.
    uint64_t hi = uint32_t(GetInt32());
    uint64_t lo = uint32_t(GetInt32());
    return int64_t(hi << 32 | lo);
}

HBCharOStream::HBCharOStream(const HBPosition& pos, const HBAbstractKey& key) : m_pos(pos), m_key(key) {}
HBCharOStream::HBCharOStream(HBFile& file, const HBAbstractKey& key) : m_pos(file), m_key(key) {}

HBCharOStream::~HBCharOStream() { Close(); }

void HBCharOStream::Write(const void* src, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(src);
    m_data.insert(m_data.end(), p, p + n);
}

void HBCharOStream::PutInt16(int16_t v)
{
    uint8_t b[2] = { uint8_t(uint16_t(v) >> 8), uint8_t(v) };
    Write(b, 2);
}

void HBCharOStream::PutInt32(int32_t v)
{
    uint32_t u = uint32_t(v);
    uint8_t b[4] = { uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u) };
    Write(b, 4);
}

void HBCharOStream::PutInt64(int64_t v)
{
    PutInt32(int32_t(uint64_t(v) >> 32));
    PutInt32(int32_t(uint64_t(v) & 0xFFFFFFFF));
}

DBError HBCharOStream::Close()
{
    if (m_closed)
        return {};
    // Set before the Put, so the destructor does not repeat a store that failed; only the first
    // call returns its error.
    m_closed = true;
    return m_pos.Put(m_key, m_data);
}

}
