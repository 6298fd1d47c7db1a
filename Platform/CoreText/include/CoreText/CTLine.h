#pragma once

#include "CoreText/CTFont.h"

#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace CoreText {

struct CTColor {
    double r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const CTColor&, const CTColor&) = default;
};

struct CTPoint {
    double x = 0, y = 0;
};

// The attributes of a line: font, optional foreground colour, optional kern
// (0 switches the font's kerning off; other values add that much after every
// glyph) and vertical glyph forms.
struct CTAttributes {
    CTFontRef font;
    std::optional<CTColor> foreground;
    std::optional<double> kern;
    bool verticalForms = false;
};

struct CTGlyphRun {
    CTFontRef font;
    std::optional<CTColor> foreground;
    std::vector<uint32_t> glyphs;
    std::vector<CTPoint> positions; // from the line origin, y down
    std::vector<uint32_t> stringIndices;
    std::vector<double> advances;
};

// A shaped run of UTF-16 text in one set of attributes. It refers to the
// caller's characters only while it is made.
class CTLine : public Vireo::RefCountedObj {
public:
    static Vireo::RefCountedObjPtr<CTLine> Create(const char16_t* chars, size_t length, const CTAttributes& attrs);

    double GetTypographicWidth() const { return m_width; }
    const std::vector<CTGlyphRun>& GetGlyphRuns() const { return m_runs; }
    size_t GetGlyphCount() const;
    size_t GetStringLength() const { return m_length; }
    double GetOffsetForStringIndex(size_t index) const;
    // The string index whose caret position is nearest to x.
    size_t GetStringIndexForPosition(double x) const;
    // Draws at (x, y), y being the baseline.
    void Draw(cairo_t* cr, double x, double y) const;

private:
    CTLine() = default;
    std::vector<CTGlyphRun> m_runs;
    size_t m_length = 0;
    double m_width = 0;
    std::vector<double> m_caret; // x of each string index, m_length + 1 entries
};

using CTLineRef = Vireo::RefCountedObjPtr<CTLine>;

// The text matrix of a glyph drawing, in the platform's y-up convention on a
// flipped (y down) context: (1, 0, 0, -1) draws upright glyphs.
struct CTTextMatrix {
    double a = 1, b = 0, c = 0, d = -1, tx = 0, ty = 0;
};

// Draws one glyph with its origin at (m.tx, m.ty) under the matrix.
void CTShowGlyph(cairo_t* cr, const CTFont& font, uint32_t glyph, const CTTextMatrix& m, const CTColor& color);

}
