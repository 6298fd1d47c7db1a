/*
 * Reads and writes blocks made of a four-byte tag, a 32-bit length and the data, and finds a block
 * by skipping those with other tags from the stream's position on.
 */
#include "Trellis/ScanForTag.h"

#include "Stratum/HBPosition.h"

namespace Vireo {

bool ScanForTag(HBCharIStream& stream, const QuadChar& tag, uint32_t& length)
{
    constexpr size_t kHeader = 8;
    while (stream.Remaining() >= kHeader) {
        uint8_t b[4];
        stream.Read(b, 4);
        const QuadChar found { char(b[0]), char(b[1]), char(b[2]), char(b[3]) };
        length = uint32_t(stream.GetInt32());
        // A length that runs past the stream ends the search before anything is skipped or read by
        // it.
        if (length > stream.Remaining())
            return false;
        if (found == tag)
            return true;
        stream.Seek(stream.Tell() + length);
    }
    return false;
}

void WriteTaggedHeader(HBCharOStream& stream, const QuadChar& tag, uint32_t length)
{
    const uint8_t b[4] = { tag.At(0), tag.At(1), tag.At(2), tag.At(3) };
    stream.Write(b, 4);
    stream.PutInt32(int32_t(length));
}

bool ReadTaggedData(HBCharIStream& stream, const QuadChar& tag, uint32_t maxBytes, std::vector<uint8_t>& data)
{
    uint32_t length = 0;
    if (!ScanForTag(stream, tag, length) || length > maxBytes)
        return false;
    data.resize(length);
    return length == 0 || stream.Read(data.data(), data.size());
}

void WriteTaggedData(HBCharOStream& stream, const QuadChar& tag, const std::vector<uint8_t>& data)
{
    // No block is written for empty data, so a later search for the tag doesn't find one.
    if (data.empty())
        return;
    WriteTaggedHeader(stream, tag, uint32_t(data.size()));
    stream.Write(data.data(), data.size());
}

}
