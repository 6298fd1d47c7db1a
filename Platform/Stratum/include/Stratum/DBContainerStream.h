#pragma once

#include "Stratum/DBError.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vireo {

class DBTableProxy;

// A range of one stream of a container value, read where it is stored (on a
// host only those bytes travel): at most length bytes from offset, and the
// stream's whole size. 100 when the value has no such stream, 102 for a
// field that is no container.
DBError ReadContainerStreamRange(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    const std::array<char, 4>& stream, uint64_t offset, uint64_t length, std::vector<uint8_t>& out, uint64_t& size);

}
