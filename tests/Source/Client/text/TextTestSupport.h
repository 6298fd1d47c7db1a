#pragma once

#include "Lattice/IGraphics.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFontManager.h"
#include "TempDir.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"

#include <cairo.h>

#include <memory>
#include <string_view>

// A database file whose font catalogue the texts use; font id 0 (unknown
// to the catalogue) is the default font.
struct TestFontFile {
    TestFontFile()
    {
        Vireo::DBError err = Vireo::DBFile::Create(dir / "fonts.tnp12", u"Admin", u"", file);
        if (err.IsOK() && file)
            mapper = std::make_unique<Vireo::DBFontMapper>(*file);
    }
    tn::test::TempDir dir;
    Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    std::unique_ptr<Vireo::DBFontMapper> mapper;
};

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
        XGraphicsTextStyle st(0, 12, face, igColor {}, false);
        return st.GetPlatformTextStyle().MeasureText(s.data(), 0, uint32_t(s.size()));
    }

    XGraphicsTextEmulation emulation;
    cairo_surface_t* surface;
    std::unique_ptr<IGraphics> graphics;
};
