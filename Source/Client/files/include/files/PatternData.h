#pragma once

#include "Plinth/Error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vireo {

class DBFileUser;
class HBAbstractKey;
class ImageMemoryManager;

// The 64 fill and line patterns of older layout records: eight row bytes
// of an 8 x 8 cell each, top row first, the least significant bit the
// leftmost pixel. Pattern number p (1 to 64) is entry p - 1.
extern const std::array<std::array<uint8_t, 8>, 64> OLD_PATTERNS;

// A 310-byte 32-bit BMP of the pattern: set bits in the colour, clear bits
// white, all opaque. Error 14 for a pattern outside 1 to 64, 2 when memory
// runs out; on success the buffer is the caller's.
Error CreatePatternData(int pattern, uint8_t red, uint8_t green, uint8_t blue,
    std::unique_ptr<uint8_t[]>& outBuffer, size_t& outSize);

// The pattern's bitmap stored in the file on its own; outKey gets the key
// it went under. CreatePatternData's errors, 734 when it does not load, the
// storage's error when it cannot be written; outKey is empty on failure.
Error CreatePatternImage(DBFileUser& user, int pattern, uint8_t red, uint8_t green, uint8_t blue, HBAbstractKey& outKey);
// The pattern's bitmap through a layout's pictures: one key for one
// pattern in one colour.
Error CreatePatternImage(ImageMemoryManager& images, int pattern, uint8_t red, uint8_t green, uint8_t blue,
    std::string& outKey);

}
