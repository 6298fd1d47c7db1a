/*
 * Works out the ascent, descent and leading that a character style needs on a line. The
 * constructors differ only in where the font id and the raw metrics come from, and all end in
 * Measure. It rounds the styled metrics up, then adjusts them for double underline, raised or
 * lowered text, small caps and the font's code set, in that order.
 */
#include "text/XBasicFontMetric.h"
#include "text/XColor.h"
#include "XCoreTextLayout.h"
#include "text/XFontMetric.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XGraphicsTextStyle.h"
#include <algorithm>
#include <cmath>

XFontMetric::XFontMetric(XGraphicsTextEmulation* emulation, XBasicFontMetric* basic, const Vireo::CharacterStyle& style,
    const Vireo::DBFontMapper& mapper, bool vertical)
    : m_vertical(vertical)
{
    Measure(emulation, basic, style, XTextMapFileFont(mapper, style.font));
}

XFontMetric::XFontMetric(const Vireo::CharacterStyle& style, const Vireo::DBFontMapper& mapper, bool vertical)
    : m_vertical(vertical)
{
    Measure(nullptr, &XBasicFontMetric::GetXDefaultBasicFontMetric(), style, XTextMapFileFont(mapper, style.font));
}

XFontMetric::XFontMetric(const Vireo::CharacterStyle& style, Vireo::SystemFontID font, bool vertical)
    : m_vertical(vertical)
{
    Measure(nullptr, &XBasicFontMetric::GetXDefaultBasicFontMetric(), style, font);
}

void XFontMetric::Measure(XGraphicsTextEmulation* emulation, XBasicFontMetric* basic, const Vireo::CharacterStyle& style,
    Vireo::SystemFontID font)
{
    if (!basic)
        basic = &XBasicFontMetric::GetXDefaultBasicFontMetric();
    auto measure = [&](const Vireo::CharacterStyle& cs) {
        XGraphicsTextStyle gs(font, cs.size, cs.face, IgColorFromStyleColor(cs.color), m_vertical);
        XFontMetrics m;
        // An emulation, when given, takes precedence over the basic metric.
        if (emulation) emulation->GetFontMetrics(gs, m);
        else basic->GetFontMetrics(gs, m);
        return m;
    };
    XFontMetrics m = measure(style);
    m_ascent = std::ceil(m.ascent);
    m_descent = std::ceil(m.descent);
    m_leading = std::ceil(m.leading);
    // Kept before the adjustments below, so these two hold the rounded values of the styled text
    // itself.
    m_lineAscent = m_ascent;
    m_lineDescent = m_descent;
    using S = Vireo::BaseCharacterStyle;
    // Makes room for the second line: a descent of 2 with a leading of 1 is too little, so the
    // descent becomes 4.
    if ((style.face & S::kDoubleUnderline) && m_descent + m_leading < 4)
        m_descent = 4;
    Vireo::CharacterStyle plain = style;
    // The surrounding text is measured without these faces, as the reference for the shifts below.
    plain.face &= ~(S::kSmallCaps | S::kSuperscript | S::kSubscript);
    if (style.face & (S::kSuperscript | S::kSubscript)) {
        XFontMetrics p = measure(plain);
        if (style.face & S::kSuperscript) {
            // Superscript rises by half the plain ascent: a styled ascent of 8 beside a plain 12
            // gives 8 + 6 = 14. Taking the larger value keeps the line from getting lower than
            // plain text.
            m_ascent = std::max(p.ascent, m_ascent + 0.5f * p.ascent);
            m_descent = std::max(p.descent, m_descent);
        } else {
            // Subscript sinks by a quarter of the plain ascent, so a descent of 3 with a plain
            // ascent of 12 becomes 6.
            m_descent = std::max(p.descent, m_descent + 0.25f * p.ascent);
            m_ascent = std::max(p.ascent, m_ascent);
        }
        m_leading = std::max(p.leading, m_leading);
    }
    if (style.face & S::kSmallCaps) {
        XFontMetrics p = measure(plain);
        m_ascent = p.ascent;
        m_descent = p.descent;
        m_leading = p.leading;
    }
    if (Vireo::SystemFontManager::GetCodeSet(font) != 0)
        m_leading = std::max(m_leading, 4.f);
}
