/*
 * Measures and wraps text, and draws text, images, bezels and menus on a context through cairo.
 * User space runs up while glyphs and image rows run down, so the drawing code moves to a baseline
 * or top edge and flips the y axis there. Text and image drawing save and restore the cairo state;
 * the bezel and menu fills leave their colours set.
 */
#include "AppKit/NSDrawing.h"

#include "AppKit/NSImage.h"
#include "AppKit/NSMenu.h"

#include "CoreGraphics/CGContext.h"

#include <cairo.h>

#include <algorithm>

namespace {

void DrawText(CGContext& context, const std::string& text, CGRect rect, double size, bool centred, double grey,
    bool bold, bool italic)
{
    if (text.empty())
        return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // Text too long for the rect is cut at its edge; the restore at the end takes the clip away
    // again.
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    cairo_select_font_face(cr, "DejaVu Sans", italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double x = rect.origin.x + 3;
    // Centring uses the advance: a rect at x 10, 100 wide, with text 40 wide starts it at 10 + 30
    // = 40.
    if (centred)
        x = rect.origin.x + (rect.size.width - extents.x_advance) / 2;
    // User space runs up; glyphs must stand upright, so flip around the baseline.
    double baseline = rect.origin.y + (rect.size.height - size) / 2 + size * 0.2;
    // In a rect 20 high, text of size 12 has its baseline 4 + 2.4 = 6.4 above the rect's bottom.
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
    // Nothing is drawn here; cairo needs a surface to measure against, and one pixel is enough.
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
    // The advance counts spaces at the end, which the ink width would miss. The height comes from
    // the font and is the same for any text.
    return { extents.x_advance, font.ascent + font.descent };
}

// Splits at line breaks first, then fills each line with as many words as fit. Empty text gives
// one empty line, and text ending in a line break gives an empty last line.
std::vector<std::string> NSWrapText(const std::string& text, double width, double size)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        // The search gives npos when no break is left, which the minimum turns into the end of the
        // text.
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        if (NSSizeOfText(paragraph, size).width <= width) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t at = 0;
            // For "ab cd" the words start at 0 and 3, and the step past the end makes at 6, which
            // stops the loop.
            while (at <= paragraph.size()) {
                const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
                const std::string word = paragraph.substr(at, space - at);
                const std::string longer = line.empty() ? word : line + " " + word;
                // An empty line takes its word unmeasured, so a word wider than the limit stands
                // whole on a line of its own.
                if (!line.empty() && NSSizeOfText(longer, size).width > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = longer;
                }
                at = space + 1;
            }
            lines.push_back(line);
        }
        if (end >= text.size())
            break;
        // A "\r\n" pair is one break: "a\r\nb" gives two lines with no empty one between.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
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

void NSDrawImage(CGContext& context, const NSImage& image, CGPoint origin, double alpha)
{
    cairo_surface_t* surface = image.surface();
    // An image without a surface draws nothing.
    if (!surface)
        return;
    CGSize size = image.size();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // User space runs up; the image's rows run down.
    cairo_translate(cr, origin.x, origin.y + size.height);
    // With the origin at y 20 and a height of 30, the first row lies at 50 and the last ends at
    // 20.
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void NSDrawBezel(CGContext& context, CGRect rect, double fill, double edge)
{
    context.SetRGBFillColor(fill, fill, fill);
    context.FillRect(rect);
    context.SetRGBStrokeColor(edge, edge, edge);
    context.SetLineWidth(1);
    // A stroke is centred on its path, so the half-unit inset keeps it inside: for a rect from 0
    // to 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    context.StrokeRect(CGRectMake(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1, rect.size.height - 1));
}

// Takes only the number of characters, so the caller need not pass the text itself.
void NSDrawConcealedText(CGContext& context, CGRect rect, size_t characters, bool enabled)
{
    std::string bullets;
    for (size_t i = 0; i < characters; ++i)
        bullets += "\u2022";
    NSDrawBezel(context, rect, 1, 0.55);
    NSDrawText(context, bullets, rect, 12, false, enabled ? 0 : 0.6);
}

namespace {

constexpr char kCheckMark[] = "\u2713";
constexpr double kCheckColumn = 18;

// One title line in its faces, its baseline at y (user space runs up).
void DrawTitle(cairo_t* cr, const std::string& text, const NSTitleAttributes& a, double x, double baseline,
    const double colour[3])
{
    const std::string family = a.fontFamily.empty() ? "DejaVu Sans" : a.fontFamily;
    double size = a.pointSize > 0 ? a.pointSize : 12;
    cairo_save(cr);
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
        a.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Glyphs stand upright in a space that runs up; the slant leans their
    // tops to the right.
    cairo_matrix_t font;
    // With an obliqueness of 0.2 and a size of 10, a point one em above the baseline has y -1 in
    // glyph space and moves right by 2.
    cairo_matrix_init(&font, size, 0, -a.obliqueness * size, size, 0, 0);
    cairo_set_font_matrix(cr, &font);
    cairo_translate(cr, x, baseline);
    cairo_scale(cr, 1, -1);
    cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The line grows with the text, 2 at size 28, and is at least 1.
    double thickness = std::max(1.0, size / 14);
    cairo_set_line_width(cr, thickness);
    // The y axis runs down after the flip: at size 20 the underline lies 3 below the baseline and
    // the strike 6 above it.
    if (a.underline) {
        cairo_move_to(cr, 0, size * 0.15);
        cairo_line_to(cr, extents.x_advance, size * 0.15);
        cairo_stroke(cr);
    }
    if (a.strikethrough) {
        cairo_move_to(cr, 0, -size * 0.3);
        cairo_line_to(cr, extents.x_advance, -size * 0.3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}

void NSDrawMenu(CGContext& context, const NSMenu& menu, CGPoint topLeft, double width, const NSMenuLook& look,
    long highlighted)
{
    cairo_t* cr = context.cairo();
    const double h = look.itemHeight;
    double top = topLeft.y;
    // Rows go down from topLeft: with top at 100 and rows 20 high, the first fills 100 to 80 and
    // the second 80 to 60.
    for (long i = 0; i < long(menu.numberOfItems()); ++i, top -= h) {
        const NSMenuItem& item = *menu.itemAtIndex(i);
        // Separators and disabled items stay unlit, and a negative index lights no row.
        const bool lit = i == highlighted && !item.isSeparatorItem() && item.isEnabled();
        const double* bg = lit ? look.highlight : look.fill;
        cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
        cairo_rectangle(cr, topLeft.x, top - h, width, h);
        cairo_fill(cr);
        if (item.isSeparatorItem()) {
            cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
            cairo_rectangle(cr, topLeft.x + 4, top - h / 2, width - 8, 1);
            cairo_fill(cr);
            continue;
        }
        const double black[3] = { 0, 0, 0 };
        const double grey[3] = { 0.6, 0.6, 0.6 };
        const double* ink = lit ? look.highlightText : item.isEnabled() ? black : grey;
        NSTitleAttributes faces = item.titleAttributes().value_or(NSTitleAttributes {});
        double size = faces.pointSize > 0 ? faces.pointSize : 12;
        double baseline = top - h + (h - size) / 2 + size * 0.2;
        // The mark takes the title's size but not its styles. Titles start at the same column with
        // or without it.
        if (item.state() == 1) {
            NSTitleAttributes plain;
            plain.pointSize = size;
            DrawTitle(cr, kCheckMark, plain, topLeft.x + 4, baseline, ink);
        }
        DrawTitle(cr, item.title(), faces, topLeft.x + kCheckColumn, baseline, ink);
    }
}
