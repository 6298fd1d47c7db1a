#pragma once

#include <cairo.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>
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

// A rectangle of a surface's pixels: left and top inside, right and bottom
// just outside. All zero where it holds none.
struct PixelArea {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelArea&) const = default;
};

// The pixels of the area that lie on the surface.
inline PixelArea OnSurface(cairo_surface_t* surface, PixelArea area)
{
    const PixelArea on { std::max(area.left, 0), std::max(area.top, 0),
        std::min(area.right, cairo_image_surface_get_width(surface)), std::min(area.bottom, cairo_image_surface_get_height(surface)) };
    return on.Empty() ? PixelArea {} : on;
}

// How many pixels of the area (as much of it as lies on the surface) the
// test, given a pixel as Pixel reads it, holds true for.
template <class Test>
int CountPixels(cairo_surface_t* surface, PixelArea area, Test&& test)
{
    const PixelArea on = OnSurface(surface, area);
    int count = 0;
    for (int y = on.top; y < on.bottom; ++y)
        for (int x = on.left; x < on.right; ++x)
            count += test(Pixel(surface, x, y)) ? 1 : 0;
    return count;
}

// The smallest area holding every pixel of the area the test holds true
// for; empty where there is none.
template <class Test>
PixelArea InkBounds(cairo_surface_t* surface, PixelArea area, Test&& test)
{
    const PixelArea on = OnSurface(surface, area);
    PixelArea ink { on.right, on.bottom, on.left, on.top };
    for (int y = on.top; y < on.bottom; ++y)
        for (int x = on.left; x < on.right; ++x)
            if (test(Pixel(surface, x, y))) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink.Empty() ? PixelArea {} : ink;
}

// The largest difference of one channel, alpha included, between two
// surfaces over the area (as much of it as lies on both).
inline int MaxChannelDifference(cairo_surface_t* a, cairo_surface_t* b, PixelArea area)
{
    const PixelArea on = OnSurface(b, OnSurface(a, area));
    int most = 0;
    for (int y = on.top; y < on.bottom; ++y)
        for (int x = on.left; x < on.right; ++x) {
            const uint32_t pa = Pixel(a, x, y), pb = Pixel(b, x, y);
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)));
        }
    return most;
}

// How many pixels of the area (as much of it as lies on both surfaces)
// differ between the two by more than the tolerance in some channel, alpha
// included.
inline int CountDifferingPixels(cairo_surface_t* a, cairo_surface_t* b, PixelArea area, int tolerance)
{
    const PixelArea on = OnSurface(b, OnSurface(a, area));
    int count = 0;
    for (int y = on.top; y < on.bottom; ++y)
        for (int x = on.left; x < on.right; ++x) {
            const uint32_t pa = Pixel(a, x, y), pb = Pixel(b, x, y);
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)) > tolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

// Whether a pixel is darker than the grey of that level (0 to 255), its
// red, green and blue taken together.
inline bool DarkerThan(uint32_t pixel, int level)
{
    return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * level;
}

}
