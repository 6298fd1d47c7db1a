/*
 * Turns a drawing style into a Core Text font with attributes, then lays out, measures and draws
 * strings with them. Characters become a line through CreateCTLine, and the same line serves
 * drawing, measuring and the mapping between offsets and points, so a caller can keep it instead
 * of building it again. Traits the font cannot supply are recorded as synthesis flags for drawing.
 */
#pragma once

#include "CoreText/CTLine.h"
#include "Plinth/CoordGeometry.h"

class XGraphicsTextStyle;
typedef struct _cairo cairo_t;

struct XFontMetrics {
    float ascent = 0, descent = 0, leading = 0;
};

// A drawing style turned into a Core Text font and attributes, with the
// faces the font lacks synthesised when drawing.
class XCoreTextStyle {
public:
    // The bits have the values of Core Text's own symbolic traits for italic, bold, expanded and
    // condensed, hence the gap between 0x02 and 0x20.
    enum Synthesis : uint32_t { kItalic = 0x01, kBold = 0x02, kExpanded = 0x20, kCondensed = 0x40 };

    explicit XCoreTextStyle(const XGraphicsTextStyle& style);

    CoreText::CTLineRef CreateCTLine(const char16_t* chars, uint32_t start, uint32_t count) const;
    void RenderText(cairo_t* cr, const CoreText::CTLine& line, const Vireo::CoordPoint& p, char16_t first) const;
    void RenderText(cairo_t* cr, const char16_t* chars, uint32_t start, uint32_t count, const Vireo::CoordPoint& p) const;
    // Measuring is not const, and an instance from the style cache is shared, so any state changed
    // here is seen by other users of that style.
    float MeasureText(const CoreText::CTLine* line);
    float MeasureText(long count, const std::vector<CoreText::CTPoint>& positions);
    float MeasureText(const char16_t* chars, uint32_t start, uint32_t count);
    Vireo::CoordPoint CharOffsetToScreenPos(const CoreText::CTLine& line, uint32_t offset) const;
    uint32_t ScreenPosToCharOffset(const CoreText::CTLine& line, const Vireo::CoordPoint& p) const;
    // The braces fill XFontMetrics by position, so they must keep its field order.
    void GetFontMetrics(XFontMetrics& m) const { m = { m_ascent, m_descent, m_leading }; }
    float GetAverageGraphemeWidth();

    uint32_t GetSynthesisFlags() const { return m_synthesis; }
    float GetHorizontalScale() const { return m_hscale; }
    bool IsVertical() const { return m_vertical; }
    float GetVerticalShift() const { return m_vshift; }
    // Dereferences m_font untested, so the font must be set by then.
    const CoreText::CTFont& GetFont() const { return *m_font; }
    const CoreText::CTAttributes& GetAttributes() const { return m_attrs; }
    float GetUnderlinePosition() const;

    // Draws the glyphs of a line one by one, synthesising bold, italic,
    // condense, extend and vertical rotation; count limits the glyphs drawn.
    void RenderLine(cairo_t* cr, const CoreText::CTLine& line, const Vireo::CoordPoint& p, char16_t first, size_t count = SIZE_MAX) const;

    static bool IsSideways(char16_t c);

private:
    void CreateFontAndAttributes(const XGraphicsTextStyle& style);
    bool AddTraitsToFont(uint32_t traits);

    CoreText::CTFontRef m_font;
    uint32_t m_synthesis = 0;
    CoreText::CTAttributes m_attrs;
    CoreText::CTAttributes m_vattrs;
    float m_vshift = 0, m_ascent = 0, m_descent = 0, m_leading = 0;
    float m_runWidth = 0, m_runCount = 0;
    bool m_vertical = false;
    float m_hscale = 1.0f;
};
