#pragma once

#include <cairo.h>

namespace tn::test {

// A letter's page of 200 by 300 points: a black bar at (20, 20, 80, 40)
// and the word "Referral" below it, as text.
inline void DrawLetterPage(cairo_t* cr)
{
    cairo_rectangle(cr, 20, 20, 80, 40);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 24);
    cairo_move_to(cr, 20, 150);
    cairo_show_text(cr, "Referral");
}

}
