/*
 * Declares the layout object that joins a borrowed run of characters, a style and the line made
 * from them.
 */
#pragma once

#include "text/XGraphicsTextStyle.h"
#include "CoreText/CTLine.h"

#include <memory>

// A run of text laid out as one Core Text line in a drawing style.
class XCoreTextLayout {
public:
    XCoreTextLayout(const char16_t* chars, uint32_t length, const XGraphicsTextStyle& style, bool vertical);
    void SetTextPointer(const char16_t* chars, uint32_t length);
    void RenderText(cairo_t* cr, const Vireo::CoordPoint& p);
    void RenderText(cairo_t* cr, uint32_t count, const Vireo::CoordPoint& p);
    float MeasureText(uint32_t count);
    Vireo::CoordPoint CharOffsetToScreenPos(uint32_t offset);
    uint32_t ScreenPosToCharOffset(const Vireo::CoordPoint& p);
    const CoreText::CTLine* GetLine() const { return m_line.get(); }

private:
    bool CachePositions();

    XGraphicsTextStyle m_style;
    // Borrowed, not copied: drawing and prefix measuring read it again, so the buffer must outlive
    // the layout or be replaced through SetTextPointer.
    const char16_t* m_chars = nullptr;
    uint32_t m_length = 0;
    CoreText::CTLineRef m_line;
    // Null until CachePositions succeeds, and reset whenever the text changes.
    std::unique_ptr<std::vector<CoreText::CTPoint>> m_positions;
};
