/*
 * Turns a drawing style into a font and text attributes, then measures and draws lines with them.
 * Traits the font cannot supply stay in m_synthesis, and drawing and measuring imitate them. Plain
 * horizontal text is drawn by the line itself, while imitated or vertical text goes glyph by glyph
 * through RenderLine. Measuring also feeds a running total from which the average character width
 * is taken, so measuring calls change the object.
 */
#include "text/XCoreTextStyle.h"

#include "CoreText/SystemFontManager.h"
#include "text/XGraphicsTextStyle.h"

#include <cmath>

using namespace CoreText;

XCoreTextStyle::XCoreTextStyle(const XGraphicsTextStyle& style) : m_vertical(style.IsVertical())
{
    CreateFontAndAttributes(style);
}

bool XCoreTextStyle::AddTraitsToFont(uint32_t traits)
{
    // Only traits still waiting in m_synthesis are tried, so one already obtained is not applied
    // twice.
    if ((m_synthesis & traits) != traits || !m_font)
        return false;
    CTFontRef f = m_font->CopyWithSymbolicTraits(traits);
    if (!f)
        return false;
    m_font = f;
    // What the font now provides must no longer be imitated when drawing.
    m_synthesis &= ~traits;
    return true;
}

void XCoreTextStyle::CreateFontAndAttributes(const XGraphicsTextStyle& style)
{
    double size = style.GetPointSize();
    std::string family = Vireo::SystemFontManager::GetDrawingFamily(style.GetFontID());
    m_font = CTFont::Create(family, size);
    uint16_t face = style.GetFace();
    uint32_t asked = 0;
    if (face & Vireo::BaseCharacterStyle::kBold) asked |= kBold;
    if (face & Vireo::BaseCharacterStyle::kItalic) asked |= kItalic;
    if (face & Vireo::BaseCharacterStyle::kCondense) asked |= kCondensed;
    if (face & Vireo::BaseCharacterStyle::kExtend) asked |= kExpanded;
    uint32_t obtained = 0;
    if (asked && m_font) {
        uint32_t had = m_font->GetSymbolicTraits() & asked;
        m_synthesis = asked & ~had;
        uint32_t missing = m_synthesis;
        if (AddTraitsToFont(missing)) {
            obtained = missing;
        } else if (__builtin_popcount(asked) > 1) {
            // When the font cannot take all the traits at once, smaller sets are tried. For bold,
            // italic and condensed, bold with italic may succeed together, after which the single
            // bold and italic attempts fail at once and condensed is tried alone.
            for (uint32_t t : { kBold | kItalic, uint32_t(kBold), uint32_t(kItalic), uint32_t(kCondensed), uint32_t(kExpanded) })
                if (AddTraitsToFont(t))
                    obtained |= t;
        }
        m_synthesis |= had;
        // Width is put back even if a matching font was found, so condensed and expanded text
        // takes the scaled font below.
        if (asked & kCondensed) m_synthesis |= kCondensed;
        if (asked & kExpanded) m_synthesis |= kExpanded;
    }
    if (m_synthesis & (kCondensed | kExpanded)) {
        // Expanded wins if both widths are asked for.
        m_hscale = (m_synthesis & kExpanded) ? 1.1f : 0.9f;
        CTFontRef scaled = CTFont::Create(family, size, 0, m_hscale);
        // The scaled font starts again from the plain family, so bold or italic obtained above has
        // to be applied anew. If that fails, the scaled font is used without them.
        if (scaled && (obtained & ~(kCondensed | kExpanded))) {
            if (CTFontRef t = scaled->CopyWithSymbolicTraits(obtained & ~(kCondensed | kExpanded)))
                scaled = t;
        }
        if (scaled)
            m_font = scaled;
    }
    if (!m_font)
        m_font = CTFont::Create(Vireo::SystemFontManager::kDefaultFamily, size);
    m_attrs.font = m_font;
    if (m_font) {
        m_ascent = std::round(m_font->Ascent());
        m_descent = std::round(m_font->Descent());
        m_leading = std::round(m_font->Leading());
    }
    if (m_vertical) {
        // Vertical text is centred on its line. An ascent of 12 and a descent of 4 give a shift of
        // 4 and become 8 and 8; the sum stays the same.
        m_vshift = std::round((m_ascent - m_descent) * 0.5f);
        m_ascent -= m_vshift;
        m_descent += m_vshift;
    }
    igColor c = style.GetColor();
    if (!(c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 1))
        m_attrs.foreground = CTColor { c.red, c.green, c.blue, 1.0 };
    if (size < 16 || (m_synthesis & kCondensed))
        m_attrs.kern = (m_synthesis & kCondensed) ? -0.1 : 0.0;
    if (m_vertical) {
        // Copied last, so that the vertical attributes include the font, colour and kerning set
        // above.
        m_vattrs = m_attrs;
        m_vattrs.verticalForms = true;
    }
}

bool XCoreTextStyle::IsSideways(char16_t c)
{
    // Characters in these ranges keep their horizontal form in vertical text: 'A' (0x41) is
    // sideways, U+4E00 is not. The gaps at U+2160 to U+216B and U+2170 to U+217B leave those Roman
    // numerals upright.
    return (c >= 0x20 && c <= 0x215F) || (c >= 0x216C && c <= 0x216F) || (c >= 0x217C && c <= 0x22FF) || (c >= 0xFF61 && c <= 0xFF9F);
}

CTLineRef XCoreTextStyle::CreateCTLine(const char16_t* chars, uint32_t start, uint32_t count) const
{
    if (!m_font)
        return nullptr;
    const char16_t* p = chars ? chars + start : nullptr;
    // The first character decides for the whole line, so a vertical run should not mix sideways
    // and upright characters. The count is tested first because an empty run has no character to
    // read.
    bool useVertical = m_vertical && count > 0 && !IsSideways(p[0]);
    return CTLine::Create(p, count, useVertical ? m_vattrs : m_attrs);
}

void XCoreTextStyle::RenderText(cairo_t* cr, const CTLine& line, const Vireo::CoordPoint& p, char16_t first) const
{
    if ((m_synthesis & (kItalic | kBold)) || m_vertical) {
        RenderLine(cr, line, p, first);
        return;
    }
    line.Draw(cr, static_cast<float>(p.x), static_cast<float>(p.y));
}

void XCoreTextStyle::RenderText(cairo_t* cr, const char16_t* chars, uint32_t start, uint32_t count, const Vireo::CoordPoint& p) const
{
    CTLineRef line = CreateCTLine(chars, start, count);
    if (line)
        RenderText(cr, *line, p, count ? chars[start] : 0);
}

float XCoreTextStyle::MeasureText(const CTLine* line)
{
    if (!line)
        return 0;
    float w = static_cast<float>(line->GetTypographicWidth());
    // Imitated bold draws each glyph a second time half a unit away, which makes the text that
    // much wider.
    if (m_synthesis & kBold)
        w += 0.5f;
    m_runWidth += w;
    m_runCount += static_cast<float>(line->GetGlyphCount());
    return w;
}

float XCoreTextStyle::MeasureText(long count, const std::vector<CTPoint>& positions)
{
    if (positions.empty())
        return 0;
    float w;
    // The last entry is the end of the text, so a count past it measures the whole run.
    if (count >= static_cast<long>(positions.size()))
        count = static_cast<long>(positions.size()) - 1;
    w = static_cast<float>(positions[count].x);
    // A negative x means the text does not advance to the right, so the drop in y is used: from 0
    // to -24 gives 24.
    if (w < 0)
        w = static_cast<float>(positions[0].y - positions[count].y);
    if (m_synthesis & kBold)
        w += 0.5f;
    m_runWidth += w;
    m_runCount += static_cast<float>(count);
    return w;
}

float XCoreTextStyle::MeasureText(const char16_t* chars, uint32_t start, uint32_t count)
{
    CTLineRef line = CreateCTLine(chars, start, count);
    return MeasureText(line.get());
}

Vireo::CoordPoint XCoreTextStyle::CharOffsetToScreenPos(const CTLine& line, uint32_t offset) const
{
    // The x is rounded to a whole unit, and y is the top of the line measured from the baseline.
    return { std::round(line.GetOffsetForStringIndex(offset)), -m_ascent };
}

uint32_t XCoreTextStyle::ScreenPosToCharOffset(const CTLine& line, const Vireo::CoordPoint& p) const
{
    return static_cast<uint32_t>(line.GetStringIndexForPosition(static_cast<float>(p.x)));
}

float XCoreTextStyle::GetAverageGraphemeWidth()
{
    // The average covers everything measured so far and so shifts with use. Half the width of an M
    // seeds it as one glyph: an M of 14 gives 7, and three more glyphs totalling 33 make it 40 / 4
    // = 10.
    if (m_runCount > 0)
        return m_runWidth / m_runCount;
    const char16_t m = u'M';
    CTLineRef line = CreateCTLine(&m, 0, 1);
    if (!line || line->GetGlyphCount() == 0) {
        // With no usable glyph, 8 is stored as the seed, so later calls start from it too.
        m_runWidth = 8;
        m_runCount = 1;
        return 8;
    }
    float w = static_cast<float>(line->GetTypographicWidth());
    m_runWidth = w / 2;
    m_runCount = 1;
    return m_runWidth;
}

float XCoreTextStyle::GetUnderlinePosition() const { return m_font ? static_cast<float>(m_font->UnderlinePosition()) : 0; }

void XCoreTextStyle::RenderLine(cairo_t* cr, const CTLine& line, const Vireo::CoordPoint& p, char16_t first, size_t count) const
{
    static const double kRadians90 = M_PI / 2;
    bool fakeItalic = m_synthesis & kItalic, fakeBold = m_synthesis & kBold;
    bool condensed = m_synthesis & kCondensed, expanded = m_synthesis & kExpanded;
    bool rotate = m_vertical && !IsSideways(first);
    CTTextMatrix saved; // the flipped context's text matrix
    double sx = p.x, sy = p.y;
    if (m_vertical && rotate && fakeItalic)
        sy -= (m_ascent + m_descent) / 4;
    // Glyph positions already carry the font's horizontal scale.
    double hf = 1.0;
    (void)condensed;
    (void)expanded;
    size_t drawn = 0;
    for (auto& run : line.GetGlyphRuns()) {
        // A run may carry its own font. The fallback can be dereferenced because CreateCTLine
        // makes no line without m_font.
        const CTFont& font = run.font ? *run.font : *m_font;
        CTColor color = run.foreground ? *run.foreground : CTColor {};
        // The limit counts glyphs across all runs, not within each. XCoreTextLayout passes a
        // character count here only after checking that glyphs and characters match.
        for (size_t i = 0; i < run.glyphs.size() && drawn < count; ++i, ++drawn) {
            CTTextMatrix m = saved;
            double gx = run.positions[i].x, gy = run.positions[i].y;
            double ox, oy;
            if (m_vertical && rotate) {
                // In upright vertical text the advance along the line becomes movement down the
                // page. With m.d at -1, a glyph at x = 20 lands 20 below the start.
                double prod = gx * -m.d;
                if (fakeItalic)
                    prod += (m.d < 0 ? 0.75 : -0.25) * prod;
                ox = sx - gy;
                oy = sy + prod;
            } else {
                ox = gx * hf + sx;
                oy = gy + sy;
            }
            if (fakeItalic && !m_vertical) {
                // The slant is a shear of a quarter. Upright vertical glyphs take it in b instead
                // of c, because the rotation below swaps the axes.
                m.c = 0.25;
            } else if (fakeItalic && rotate) {
                m.b = -0.25 * m.d;
            } else if (fakeItalic) {
                m.c = 0.25;
                oy -= m.d * m_vshift;
            } else if (m_vertical && !rotate) {
                // Sideways glyphs are moved by the same shift that centred the ascent and descent,
                // so that they sit in the middle of the vertical line.
                oy -= m.d * m_vshift;
            }
            if (m_vertical && rotate) {
                double ca = std::cos(kRadians90), sa = std::sin(kRadians90);
                // The turn by 90 degrees is built in a copy because each new entry needs the old
                // values of m. It has to follow the shear, which would otherwise act on the turned
                // axes.
                CTTextMatrix r = m;
                r.a = m.a * ca + m.c * sa;
                r.b = m.b * ca + m.d * sa;
                r.c = -m.a * sa + m.c * ca;
                r.d = -m.b * sa + m.d * ca;
                m = r;
            }
            // Set after the rotation, so the glyph turns around its own origin and its position is
            // not rotated.
            m.tx = ox;
            m.ty = oy;
            CTShowGlyph(cr, font, run.glyphs[i], m, color);
            if (fakeBold) {
                if (m_vertical) m.ty = oy - 0.5; else m.tx = ox - 0.5;
                CTShowGlyph(cr, font, run.glyphs[i], m, color);
            }
        }
    }
}
