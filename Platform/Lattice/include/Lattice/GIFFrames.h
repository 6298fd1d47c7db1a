#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The frames of a GIF stream, read from its blocks without decoding them.
namespace GIFFrames {

// Calls frame with each image's width and height in stream order; false
// when the stream is no GIF, a block is damaged or frame answers false.
// A stream cut short after whole blocks passes with the frames it has.
bool Walk(const uint8_t* bytes, size_t length, const std::function<bool(int width, int height)>& frame);

// How many images the stream holds; 0 for a damaged stream or no GIF.
int Count(const uint8_t* bytes, size_t length);

// More than one image: the picture is animated.
inline bool IsAnimated(const uint8_t* bytes, size_t length) { return Count(bytes, length) > 1; }

}
