#include "AppKit/NSDrawing.h"

#include "AppKit/NSImage.h"

#include "CoreGraphics/CGContext.h"

#include <cairo.h>

namespace {

void DrawText(CGContext& context, const std::string& text, CGRect rect, double size, bool centred, double grey,
    bool bold, bool italic)
{
    if (text.empty())
        return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    cairo_select_font_face(cr, "DejaVu Sans", italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double x = rect.origin.x + 3;
    if (centred)
        x = rect.origin.x + (rect.size.width - extents.x_advance) / 2;
    // User space runs up; glyphs must stand upright, so flip around the baseline.
    double baseline = rect.origin.y + (rect.size.height - size) / 2 + size * 0.2;
    cairo_translate(cr, x, baseline);
    cairo_scale(cr, 1, -1);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

}

CGSize NSSizeOfText(const std::string& text, double size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents {};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_font_extents_t font {};
    cairo_font_extents(cr, &font);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return { extents.x_advance, font.ascent + font.descent };
}

void NSDrawText(CGContext& context, const std::string& text, CGRect rect, double size, bool centred, double grey)
{
    DrawText(context, text, rect, size, centred, grey, false, false);
}

void NSDrawStyledText(CGContext& context, const std::string& text, CGRect rect, double size, bool bold, bool italic,
    double grey)
{
    DrawText(context, text, rect, size, false, grey, bold, italic);
}

void NSDrawImage(CGContext& context, const NSImage& image, CGPoint origin)
{
    cairo_surface_t* surface = image.surface();
    if (!surface)
        return;
    CGSize size = image.size();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // User space runs up; the image's rows run down.
    cairo_translate(cr, origin.x, origin.y + size.height);
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void NSDrawBezel(CGContext& context, CGRect rect, double fill, double edge)
{
    context.SetRGBFillColor(fill, fill, fill);
    context.FillRect(rect);
    context.SetRGBStrokeColor(edge, edge, edge);
    context.SetLineWidth(1);
    context.StrokeRect(CGRectMake(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1, rect.size.height - 1));
}
