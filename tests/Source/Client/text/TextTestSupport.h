#pragma once

#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"

#include <cairo.h>

#include <memory>
#include <string_view>

// A white Cairo surface with a device that draws text through the engine.
struct TextSurface {
    explicit TextSurface(int w = 300, int h = 120)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        graphics = std::make_unique<IGraphics>(cr, w, h);
        cairo_destroy(cr);
        graphics->SetTextImplementation(&emulation);
    }
    ~TextSurface()
    {
        graphics.reset();
        cairo_surface_destroy(surface);
    }
    static float Width(std::u16string_view s, uint16_t face = 0)
    {
        Vireo::CharacterStyle cs;
        cs.face = face;
        Vireo::DBFontMapper mapper;
        XGraphicsTextStyle st(cs, mapper, false);
        return st.GetPlatformTextStyle().MeasureText(s.data(), 0, uint32_t(s.size()));
    }

    XGraphicsTextEmulation emulation;
    cairo_surface_t* surface;
    std::unique_ptr<IGraphics> graphics;
};
