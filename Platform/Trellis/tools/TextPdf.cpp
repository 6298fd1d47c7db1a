// Writes a text file as a PDF of A4 pages, a line of text a line of the
// page and an empty line a gap:
//   TextPdf <text file> <output.pdf>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <text file> <output.pdf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    constexpr double kWidth = 595, kHeight = 842, kMargin = 56, kSize = 11, kLine = 16;
    cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kSize);
    double y = kMargin;
    std::string line;
    while (std::getline(in, line)) {
        if (y > kHeight - kMargin) {
            cairo_show_page(cr);
            y = kMargin;
        }
        cairo_move_to(cr, kMargin, y);
        cairo_show_text(cr, line.c_str());
        y += kLine;
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // The font caches go too, so that a leak check of the build sees none.
    cairo_debug_reset_static_data();
    FcFini();
    if (failed)
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return failed ? 1 : 0;
}
