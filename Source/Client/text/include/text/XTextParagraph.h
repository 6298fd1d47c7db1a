/*
 * Holds the lines of a paragraph together with its vertical placement. The laid-out top and the
 * vertical delta are stored apart, so the delta can be changed or set back to 0 without losing the
 * original position.
 */
#pragma once

#include "Plinth/ParagraphStyle.h"
#include "text/XTextLine.h"

#include <memory>
#include <vector>

class XText;

class XTextParagraph {
public:
    XTextParagraph(XText& text, uint32_t start, uint32_t size, const Vireo::ParagraphStyle& style, float top);
    virtual ~XTextParagraph() = default;
    void AddLine(std::unique_ptr<XTextLine> line);
    /* A top of 100 with a delta of 12 gives 112, while the getter below still gives 100. */
    float GetTop() const { return m_top + m_verticalDelta; }
    float GetTopWithoutVerticalJustification() const { return m_top; }
    float GetVerticalDelta() const { return m_verticalDelta; }
    float GetParagraphAdvance() const { return m_advance; }
    float GetTextBottom() const { return m_textBottom; }
    /* Text that reaches below the advance still counts: an advance of 40 and a text bottom of 43
       give 43. */
    float GetMaxHeight() const { return std::max(m_advance, m_textBottom); }
    uint32_t GetStart() const { return m_start; }
    uint32_t GetSize() const { return m_size; }
    const Vireo::ParagraphStyle& GetStyle() const { return m_style; }
    void SetVerticalDelta(float d) { m_verticalDelta = d; }
    void OffsetVerticalDelta(float d) { m_verticalDelta += d; }
    void Reposition(int32_t shift, float dy);
    size_t LineCount() const { return m_lines.size(); }
    XTextLine* GetLine(size_t i) const { return m_lines[i].get(); }

private:
    uint32_t m_start, m_size;
    float m_top, m_verticalDelta = 0, m_textBottom = 0, m_advance = 0;
    Vireo::ParagraphStyle m_style;
    std::vector<std::unique_ptr<XTextLine>> m_lines;
};
