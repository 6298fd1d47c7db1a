#pragma once

#include "Stratum/DBError.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

class DBTableProxy;

// A range of one stream of a container value, read where it is stored (on a
// host only those bytes travel): at most length bytes from offset, and the
// stream's whole size. 100 when the value has no such stream, 102 for a
// field that is no container.
DBError ReadContainerStreamRange(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    const std::array<char, 4>& stream, uint64_t offset, uint64_t length, std::vector<uint8_t>& out, uint64_t& size);

// One stream of a stored container value as its outline gives it.
struct ContainerStreamOutline {
    std::array<char, 4> stream {};
    uint64_t size = 0;
    // The hex of the SHA-256 digest of its bytes.
    std::string digest;
    // Its bytes when it is no larger than the outline's limit, else none.
    std::vector<uint8_t> bytes;
};

// The streams of a container value in their stored order, with their sizes
// and digests, taken where the value is stored (on a host only the small
// streams' bytes travel). Empty without a value; 102 for a field that is no
// container, 3 for a file reference (which has no streams to outline).
DBError ReadContainerOutline(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    uint64_t smallLimit, std::vector<ContainerStreamOutline>& out);

}
