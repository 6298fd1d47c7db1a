/*
 * Makes 64-bit keys and stores them in a stream as a tagged header followed by the eight-byte
 * value. New draws a random key and FromValue wraps a given number, while Write and Set are the
 * two halves of the stored form and must agree on the tag and the length.
 */
#include "Trellis/CommonPrintDataModKey.h"

#include "Stratum/HBPosition.h"
#include "Trellis/ScanForTag.h"

#include <random>

namespace Vireo {

namespace {

constexpr uint32_t kKeyBytes = 8;

}

CommonPrintDataModKey CommonPrintDataModKey::New()
{
    // Random, so that a key stored by one run is not made again by the next.
    static std::mt19937_64 generator { std::random_device {}() };
    CommonPrintDataModKey key;
    // A key drawn as a value that IsValid refuses is thrown away and drawn again.
    while (!key.IsValid())
        key.m_value = generator();
    return key;
}

CommonPrintDataModKey CommonPrintDataModKey::FromValue(uint64_t value)
{
    CommonPrintDataModKey key;
    key.m_value = value;
    return key;
}

void CommonPrintDataModKey::Set(HBCharIStream& stream, const QuadChar& tag)
{
    // Cleared first, so a missing tag or a length other than eight leaves 0 and not the earlier
    // key.
    m_value = 0;
    uint32_t length = 0;
    if (ScanForTag(stream, tag, length) && length == kKeyBytes)
        m_value = uint64_t(stream.GetInt64());
}

void CommonPrintDataModKey::Write(HBCharOStream& stream, const QuadChar& tag) const
{
    WriteTaggedHeader(stream, tag, kKeyBytes);
    stream.PutInt64(int64_t(m_value));
}

}
