#pragma once

#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"

#include <cairo.h>

namespace tn::bench {

// Draws what the scroll view shows into the surface on white, as one frame
// of the screen, measuring text with the given implementation.
inline void DrawScrollFrame(ScrollView& scroll, cairo_surface_t* surface, IGraphicsTextImplementation& text)
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        IGraphics g(cr, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
        g.SetTextImplementation(&text);
        scroll.DrawTree(g, scroll.GetBounds());
        g.SetTextImplementation(nullptr);
    }
    cairo_destroy(cr);
}

}
