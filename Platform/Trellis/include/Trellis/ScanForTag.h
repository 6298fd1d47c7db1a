#pragma once

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <vector>

namespace Vireo {

class HBCharIStream;
class HBCharOStream;

// Tagged records are the tag, a big-endian 32-bit length and that many
// bytes. Walks them from the stream's position to the first with the tag
// and leaves the stream after its length; false when none is found or a
// record runs past the end.
bool ScanForTag(HBCharIStream& stream, const QuadChar& tag, uint32_t& length);
void WriteTaggedHeader(HBCharOStream& stream, const QuadChar& tag, uint32_t length);
// The bytes of the first record with the tag; false when there is none or
// it is longer than maxBytes.
bool ReadTaggedData(HBCharIStream& stream, const QuadChar& tag, uint32_t maxBytes, std::vector<uint8_t>& data);
// Nothing for empty data.
void WriteTaggedData(HBCharOStream& stream, const QuadChar& tag, const std::vector<uint8_t>& data);

}
