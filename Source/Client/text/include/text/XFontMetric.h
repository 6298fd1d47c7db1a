/*
 * Measures a character style at construction and keeps the results as floats, which the
 * interface's getters read back without measuring again. The constructors differ in whether the
 * measuring objects are passed in and whether the font still has to be resolved through the
 * mapper.
 */
#pragma once

#include "CoreText/SystemFontManager.h"
#include "Lattice/IGraphicsText.h"
#include "Plinth/CharacterStyle.h"
#include "Stratum/DBFontManager.h"

class XBasicFontMetric;
class XGraphicsTextEmulation;

// The measured metrics of a character style.
class XFontMetric : public IGraphicsFontMetric {
public:
    // Measures nothing, so the ascent, descent, leading and height getters return 0.
    explicit XFontMetric(bool vertical = false) : m_vertical(vertical) {}
    XFontMetric(XGraphicsTextEmulation* emulation, XBasicFontMetric* basic, const Vireo::CharacterStyle& style,
        const Vireo::DBFontMapper& mapper, bool vertical);
    XFontMetric(const Vireo::CharacterStyle& style, const Vireo::DBFontMapper& mapper, bool vertical);
    // The same for a style whose font is already resolved to an installed one.
    XFontMetric(const Vireo::CharacterStyle& style, Vireo::SystemFontID font, bool vertical);

    // Leading counts toward the height: ascent 10, descent 3 and leading 1 give 14.
    float GetHeight() const override { return m_ascent + m_descent + m_leading; }
    // The flag has no effect here or in the next three getters: a line gets the same figures as
    // the style.
    float GetAscentForLine(bool) const override { return m_ascent; }
    float GetDescentForLine(bool) const override { return m_descent; }
    float GetLeadingForLine(bool) const override { return m_leading; }
    float GetHeightForLine(bool) const override { return GetHeight(); }
    float GetAscent() const override { return m_ascent; }
    float GetDescent() const { return m_descent; }
    float GetLeading() const { return m_leading; }

private:
    void Measure(XGraphicsTextEmulation* emulation, XBasicFontMetric* basic, const Vireo::CharacterStyle& style,
        Vireo::SystemFontID font);

    float m_ascent = 0, m_descent = 0, m_leading = 0, m_lineAscent = 0, m_lineDescent = 0;
    bool m_vertical;
};
