/*
 * Steps through the blocks of a GIF in memory without decoding pixels. Walk reports each image
 * block's size to a callback, which can stop the walk by returning false. Count builds on it and
 * gives 0 when the walk fails, even after some frames were seen.
 */
#include "Lattice/GIFFrames.h"

#include <cstring>

namespace GIFFrames {

bool Walk(const uint8_t* bytes, size_t length, const std::function<bool(int width, int height)>& frame)
{
    // Three bytes per colour: flags 0xF7 give 3 << 8 = 768 bytes, and a clear top bit gives none.
    auto colourTable = [](uint8_t flags) { return (flags & 0x80) ? size_t(3) << ((flags & 7) + 1) : 0; };
    auto skipSubBlocks = [&](size_t& at) {
        while (at < length && bytes[at] != 0)
            at += size_t(bytes[at]) + 1;
        return at++ < length;
    };
    if (!bytes || length < 13 || std::memcmp(bytes, "GIF8", 4) != 0)
        return false;
    size_t at = 13 + colourTable(bytes[10]);
    while (at < length) {
        const uint8_t kind = bytes[at++];
        if (kind == 0x3B)
            return true;
        if (kind == 0x21) {
            if (++at > length || !skipSubBlocks(at))
                return false;
        } else if (kind == 0x2C) {
            if (at + 9 > length)
                return false;
            const int width = bytes[at + 4] | bytes[at + 5] << 8, height = bytes[at + 6] | bytes[at + 7] << 8;
            if (!frame(width, height))
                return false;
            // Passes nine descriptor bytes, any local colour table and the one byte before the
            // sub-blocks.
            at += 9 + colourTable(bytes[at + 8]) + 1;
            if (at > length || !skipSubBlocks(at))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

int Count(const uint8_t* bytes, size_t length)
{
    int count = 0;
    const bool whole = Walk(bytes, length, [&](int, int) { return ++count > 0; });
    return whole ? count : 0;
}

}
