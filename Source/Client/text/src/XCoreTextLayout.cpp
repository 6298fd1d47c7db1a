/*
 * Keeps one laid-out line for a run of characters and uses it to draw, measure and hit-test
 * through the platform style. Work on the whole run uses the line directly. Work on a prefix uses
 * cached glyph positions where glyphs and characters match one to one, and otherwise lays the
 * prefix out again.
 */
#include "XCoreTextLayout.h"

#include "text/XCoreTextStyle.h"

XCoreTextLayout::XCoreTextLayout(const char16_t* chars, uint32_t length, const XGraphicsTextStyle& style, bool)
    : m_style(style)
{
    SetTextPointer(chars, length);
}

void XCoreTextLayout::SetTextPointer(const char16_t* chars, uint32_t length)
{
    m_chars = chars;
    m_length = length;
    // The cached positions belong to the previous line and would give wrong widths for the new
    // text.
    m_positions.reset();
    m_line = m_style.GetPlatformTextStyle().CreateCTLine(chars, 0, length);
}

void XCoreTextLayout::RenderText(cairo_t* cr, const Vireo::CoordPoint& p)
{
    if (m_line)
        m_style.GetPlatformTextStyle().RenderText(cr, *m_line, p, m_length ? m_chars[0] : 0);
}

bool XCoreTextLayout::CachePositions()
{
    if (m_positions)
        return true;
    if (!m_line || m_line->GetGlyphRuns().size() != 1)
        return false;
    auto& run = m_line->GetGlyphRuns()[0];
    // Positions can be looked up by character only if there is one glyph for each; a ligature, for
    // instance, breaks this.
    if (run.glyphs.size() != m_length)
        return false;
    m_positions = std::make_unique<std::vector<CoreText::CTPoint>>(run.positions);
    // With the total width appended, entry n is where the first n characters end. Three glyphs 10
    // wide give 0, 10, 20, 30, so two characters measure 20.
    m_positions->push_back({ m_line->GetTypographicWidth(), 0 });
    return true;
}

void XCoreTextLayout::RenderText(cairo_t* cr, uint32_t count, const Vireo::CoordPoint& p)
{
    if (count >= m_length) {
        RenderText(cr, p);
        return;
    }
    XCoreTextStyle& style = m_style.GetPlatformTextStyle();
    if (m_line && CachePositions()) {
        style.RenderLine(cr, *m_line, p, m_length ? m_chars[0] : 0, count);
        return;
    }
    style.RenderText(cr, m_chars, 0, count, p);
}

float XCoreTextLayout::MeasureText(uint32_t count)
{
    XCoreTextStyle& style = m_style.GetPlatformTextStyle();
    if (count >= m_length)
        return style.MeasureText(m_line.get());
    if (CachePositions())
        return style.MeasureText(static_cast<long>(count), *m_positions);
    return style.MeasureText(m_chars, 0, count);
}

Vireo::CoordPoint XCoreTextLayout::CharOffsetToScreenPos(uint32_t offset)
{
    if (!m_line)
        return {};
    return m_style.GetPlatformTextStyle().CharOffsetToScreenPos(*m_line, offset);
}

uint32_t XCoreTextLayout::ScreenPosToCharOffset(const Vireo::CoordPoint& p)
{
    if (!m_line)
        return 0;
    return m_style.GetPlatformTextStyle().ScreenPosToCharOffset(*m_line, p);
}
