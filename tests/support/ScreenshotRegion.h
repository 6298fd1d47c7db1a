#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace tn::test {

// The pixels of a rectangle of a PNG screenshot, empty when it cannot be read.
inline std::string Region(const std::string& png, int x, int y, int width, int height)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    std::string pixels;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && x + width <= cairo_image_surface_get_width(shot)
        && y + height <= cairo_image_surface_get_height(shot)) {
        const unsigned char* data = cairo_image_surface_get_data(shot);
        const int stride = cairo_image_surface_get_stride(shot);
        for (int row = y; row < y + height; ++row)
            pixels.append(reinterpret_cast<const char*>(data + size_t(row) * stride + size_t(x) * 4), size_t(width) * 4);
    }
    cairo_surface_destroy(shot);
    return pixels;
}

// How many pixels of a region (as Region returns it) the test, given a
// pixel as 0xAARRGGBB, holds true for.
template <class Test>
size_t CountRegionPixels(const std::string& pixels, Test&& test)
{
    size_t count = 0;
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, pixels.data() + i, sizeof pixel);
        count += test(pixel) ? 1 : 0;
    }
    return count;
}

}
