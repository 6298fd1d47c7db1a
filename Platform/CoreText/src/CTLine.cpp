/*
 * Turns UTF-16 text into a line of positioned glyphs and draws it with cairo. Create shapes the
 * text once with HarfBuzz into a single run and builds a caret table, which the lookups between
 * string index and x read without shaping again. Draw adds an origin to the stored positions, y
 * growing downwards. CTShowGlyph draws one glyph under a text matrix and needs no line.
 */
#include "CoreText/CTLine.h"

#include <cairo.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace CoreText {

namespace {

// Hinting and metric rounding are off so that glyphs fit the unrounded spacing that shaping gives.
// cairo copies the options, so they can be destroyed here.
void SetFont(cairo_t* cr, const CTFont& font, const cairo_matrix_t& m)
{
    cairo_set_font_face(cr, font.CairoFace());
    cairo_set_font_matrix(cr, &m);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}

// Null comes back for a missing font, or for null chars with a length. Empty text still gives a
// line, with one glyphless run that Draw skips.
Vireo::RefCountedObjPtr<CTLine> CTLine::Create(const char16_t* chars, size_t length, const CTAttributes& attrs)
{
    if (!attrs.font || (!chars && length))
        return nullptr;
    Vireo::RefCountedObjPtr<CTLine> line(new CTLine);
    line->m_length = length;
    // One slot per code unit plus one for the line's end; -1 marks a slot not set yet.
    line->m_caret.assign(length + 1, -1);
    const CTFont& font = *attrs.font;
    CTGlyphRun run;
    run.font = attrs.font;
    run.foreground = attrs.foreground;
    if (length) {
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(chars), static_cast<int>(length), 0, static_cast<int>(length));
        hb_buffer_guess_segment_properties(buf);
        // The guess may pick right to left, but the loop below adds advances from the left, so the
        // direction is forced afterwards.
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_feature_t features[2];
        unsigned nf = 0;
        // A kern that is present, even 0, switches off the font's own pair kerning and is added to
        // each advance instead.
        if (attrs.kern)
            features[nf++] = { HB_TAG('k', 'e', 'r', 'n'), 0, 0, static_cast<unsigned>(-1) };
        if (attrs.verticalForms)
            features[nf++] = { HB_TAG('v', 'e', 'r', 't'), 1, 0, static_cast<unsigned>(-1) };
        hb_shape(font.HarfBuzzFont(), buf, features, nf);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        double sx = font.Scale() * font.HorizontalScale(), sy = font.Scale();
        double extra = attrs.kern ? *attrs.kern : 0;
        double x = 0;
        for (unsigned i = 0; i < n; ++i) {
            run.glyphs.push_back(info[i].codepoint);
            // HarfBuzz offsets grow upwards, hence the minus. They shift the glyph, not the pen:
            // with no offsets, advances of 500 and 600, sx 0.01 and kern 1 give positions 0 and 6
            // and a width of 13.
            run.positions.push_back({ x + pos[i].x_offset * sx, -pos[i].y_offset * sy });
            run.stringIndices.push_back(info[i].cluster);
            double adv = pos[i].x_advance * sx + extra;
            run.advances.push_back(adv);
            x += adv;
        }
        line->m_width = x;
        // Caret positions: a cluster starts at its first glyph's x; code units
        // inside a cluster share the cluster's left edge.
        for (unsigned i = 0; i < n; ++i) {
            uint32_t c = run.stringIndices[i];
            // The first glyph of a cluster sets the slot; taking its offset off again gives the
            // pen position.
            if (c < length && line->m_caret[c] < 0)
                line->m_caret[c] = run.positions[i].x - pos[i].x_offset * sx;
        }
        hb_buffer_destroy(buf);
        line->m_caret[length] = x;
        for (size_t i = length; i-- > 0;)
            if (line->m_caret[i] < 0)
                line->m_caret[i] = i + 1 <= length ? line->m_caret[i + 1] : x;
        // Keep caret positions of a cluster at its start.
        for (size_t i = 1; i < length; ++i)
            if (line->m_caret[i] < line->m_caret[i - 1])
                line->m_caret[i] = line->m_caret[i - 1];
    } else {
        line->m_caret[0] = 0;
    }
    line->m_runs.push_back(std::move(run));
    return line;
}

size_t CTLine::GetGlyphCount() const
{
    size_t n = 0;
    for (auto& r : m_runs)
        n += r.glyphs.size();
    return n;
}

double CTLine::GetOffsetForStringIndex(size_t index) const
{
    if (index >= m_length)
        return m_width;
    return m_caret[index];
}

// The halfway point between two carets decides: with carets 0, 10 and 20, x 4 gives 0, x 5 gives 1
// and x 15 gives 2, the length.
size_t CTLine::GetStringIndexForPosition(double x) const
{
    for (size_t i = 0; i < m_length; ++i) {
        double l = m_caret[i], r = m_caret[i + 1];
        if (x < (l + r) / 2 || (r == l && x < l))
            return i;
    }
    return m_length;
}

void CTLine::Draw(cairo_t* cr, double x, double y) const
{
    for (auto& run : m_runs) {
        if (run.glyphs.empty())
            continue;
        const CTFont& f = *run.font;
        cairo_save(cr);
        cairo_matrix_t m;
        cairo_matrix_init(&m, f.Size() * f.HorizontalScale(), 0, 0, f.Size(), 0, 0);
        SetFont(cr, f, m);
        CTColor c = run.foreground ? *run.foreground : CTColor {};
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        std::vector<cairo_glyph_t> g(run.glyphs.size());
        for (size_t i = 0; i < g.size(); ++i)
            g[i] = { run.glyphs[i], x + run.positions[i].x, y + run.positions[i].y };
        cairo_show_glyphs(cr, g.data(), static_cast<int>(g.size()));
        cairo_restore(cr);
    }
}

void CTShowGlyph(cairo_t* cr, const CTFont& font, uint32_t glyph, const CTTextMatrix& tm, const CTColor& color)
{
    cairo_save(cr);
    // Glyph space is y up under the text matrix; cairo's glyph space is y down.
    double s = font.Size();
    cairo_matrix_t m;
    // An identity tm at size 12 gives a y scale of -12, upright where the context's y axis points
    // up. The translation is 0 because tx and ty go in as the glyph's position.
    cairo_matrix_init(&m, tm.a * s * font.HorizontalScale(), tm.b * s * font.HorizontalScale(), -tm.c * s, -tm.d * s, 0, 0);
    SetFont(cr, font, m);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_glyph_t g { glyph, tm.tx, tm.ty };
    cairo_show_glyphs(cr, &g, 1);
    cairo_restore(cr);
}

}
