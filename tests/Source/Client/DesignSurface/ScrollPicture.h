/*
 * Draws a view tree once, in the constructor, into an off-screen cairo image and copies the low
 * byte of each pixel, row after row, into a vector. The image is gone when the constructor ends;
 * tests then read single pixels by x and y.
 */
#pragma once

#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "text/XGraphicsTextEmulation.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace tn::test {

// The scroll view (or any view) drawn into a picture, with text as the
// window draws it, one grey (blue channel) per pixel.
struct ScrollPicture {
    explicit ScrollPicture(IView& scroll)
    {
        const Vireo::CoordRect b = scroll.GetBounds();
        width = int(b.width);
        const int h = int(b.height);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, h);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        {
            XGraphicsTextEmulation text;
            IGraphics g(cr, width, h);
            // The text implementation is a local, so g lets go of it before the block ends, and g
            // itself ends before its cairo context is destroyed.
            g.SetTextImplementation(&text);
            scroll.DrawTree(g, b);
            g.SetTextImplementation(nullptr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        for (int y = 0; y < h; ++y) {
            // The stride counts bytes and may exceed width * 4, so the row start is worked out
            // before the cast.
            const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
                + y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < width; ++x)
                grey.push_back(int(row[x] & 0xFF));
        }
        cairo_surface_destroy(surface);
    }
    int operator()(int x, int y) const { return grey[size_t(y * width + x)]; }
    std::vector<int> grey;
    int width = 0;
};

}
