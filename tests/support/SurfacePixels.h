#pragma once

#include <cairo.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace tn::test {

// One pixel of a Cairo image surface as Cairo keeps it: 0xAARRGGBB,
// premultiplied. Drawing still pending on the surface is flushed first.
inline uint32_t Pixel(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + size_t(y) * size_t(cairo_image_surface_get_stride(surface));
    uint32_t value;
    std::memcpy(&value, row + 4 * size_t(x), sizeof value);
    return value;
}

// The same for an image that hands out its surface.
template <class Image>
    requires requires(const Image& image) {
        { image.GetSurface() } -> std::convertible_to<cairo_surface_t*>;
    }
uint32_t Pixel(const Image& image, int x, int y)
{
    return Pixel(image.GetSurface(), x, y);
}

// The same pixel with its colour divided back out of its alpha, as it was
// painted: 0 where it is fully transparent.
inline uint32_t StraightPixel(cairo_surface_t* surface, int x, int y)
{
    const uint32_t v = Pixel(surface, x, y);
    const uint32_t a = v >> 24;
    if (a == 0)
        return 0;
    const auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (straight((v >> 16) & 0xFF) << 16) | (straight((v >> 8) & 0xFF) << 8) | straight(v & 0xFF);
}

}
