#pragma once

#include "Stratum/DBBinaryData.h"

namespace Vireo {

// The stream's bytes as they were put in, a "ZLIB" stream inflated: 100
// when there is no such stream, 805 when its compressed bytes are damaged
// or cut short.
Error ReadStreamContent(const DBBinaryData& binary, DBBinaryData::StreamType type, std::vector<uint8_t>& out);

}
