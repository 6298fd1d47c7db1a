/*
 * Holds one laid-out line: its units, the text layouts and underlines it owns, and the measured
 * widths and heights that place it. Units, layouts and underlines are handed over as unique_ptr,
 * so the line decides how long they live and the getters lend them out. XTextParagraph is a friend
 * and can therefore set the private placement fields without going through a setter.
 */
#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"
#include "text/XTextUnit.h"
#include "text/XTextUnitGroup.h"

#include <algorithm>
#include <memory>
#include <vector>

class XGraphicsTextLayout;
class XText;
class XTextParagraph;
class XTextUnderline;

class XTextLine {
public:
    XTextLine(XText& text, const Vireo::ParagraphStyle& style, uint32_t start, uint32_t size);
    virtual ~XTextLine();

    void AddTextUnit(std::unique_ptr<XITextUnit> u);
    void AddZeroWidthTextUnit(std::unique_ptr<XITextUnit> u);
    void AddTextUnitGroup(XTextUnitGroup& g);
    void AddUnderline(std::unique_ptr<XTextUnderline> u) { m_underlines.push_back(std::move(u)); }
    void AddTextLayout(std::unique_ptr<XGraphicsTextLayout> l);

    size_t GetTextUnitCount() const { return m_units.size(); }
    /* The index is not checked, and the pointer is borrowed: it must not be deleted or kept beyond
       the line. */
    XITextUnit* GetTextUnit(size_t i) const { return m_units[i].get(); }
    uint32_t GetPosition() const { return m_start; }
    uint32_t GetSize() const { return m_size; }
    /* One past the last character: a line with start 10 and size 5 covers 10 to 14 and ends at 15. */
    uint32_t GetEnd() const { return m_start + m_size; }
    const Vireo::ParagraphStyle& GetParagraphStyle() const { return m_style; }
    bool IsStartOfParagraph() const { return m_startOfParagraph; }
    bool IsEndOfParagraph() const { return m_endOfParagraph; }
    bool EndsWithCR() const { return m_endsWithBreak; }
    float GetDestWidth() const { return m_destWidth; }
    float GetLeftGap() const { return m_leftGap; }
    float GetRightGap() const { return m_rightGap; }
    float GetAscent() const { return m_ascent; }
    float GetTextHeight() const { return m_textHeight; }
    float GetLineAdvance() const { return m_lineAdvance; }
    float GetTrailingWidth() const { return m_trailingWidth; }
    float GetMinRequiredWidth() const { return m_minRequiredWidth; }
    void SetMinRequiredWidth(float w) { m_minRequiredWidth = w; }
    float GetTextWidth() const;
    /* Counts the left gap and the trailing width but not the right gap: a text width of 80, a left
       gap of 10 and a trailing width of 4 give 94. */
    float GetTextExtent() const { return GetTextWidth() + m_leftGap + m_trailingWidth; }
    float GetWidthRemaining() const;
    /* The larger value wins, so an advance tighter than the text does not cut the box: a text
       height of 14 with an advance of 12 gives 14. */
    float GetHeight() const { return std::max(m_textHeight, m_lineAdvance); }
    float GetOffsetInParagraph() const { return m_offsetInParagraph; }
    double GetAbsoluteTop() const;
    double GetAbsoluteBottom() const { return GetAbsoluteTop() + GetHeight(); }
    const std::vector<std::unique_ptr<XTextUnderline>>& LineUnderlines() const { return m_underlines; }

    void AlignBaselines();
    void Justify();
    void ShiftLeftGapBy(float dx);
    void Finalize() { m_final = true; }
    bool IsFinal() const { return m_final; }
    void Reposition(int32_t shift);
    void RefreshTextPointer();

    Vireo::CoordPoint CharOffsetToPosition(uint32_t offset) const;
    uint32_t GetPositionFromWidth(double x) const;
    float CalcUnderlineVertOffset(const Vireo::CharacterStyle& style) const;
    void Render(const Vireo::CoordPoint& origin);
    void RenderBackground(const Vireo::CoordPoint& origin);
    void RenderSquiggles(const Vireo::CoordPoint& origin, double scale);

private:
    friend class XTextParagraph;
    XText& m_text;
    uint32_t m_start, m_size;
    /* Not owned, and null by default. */
    XTextParagraph* m_paragraph = nullptr;
    Vireo::ParagraphStyle m_style;
    int64_t m_widthUnits = 0;
    std::vector<std::unique_ptr<XITextUnit>> m_units;
    std::vector<std::unique_ptr<XGraphicsTextLayout>> m_layouts;
    std::vector<std::unique_ptr<XTextUnderline>> m_underlines;
    float m_destWidth = 0, m_textWidth = 0, m_trailingWidth = 0, m_leftGap = 0, m_rightGap = 0, m_minRequiredWidth = 0;
    float m_offsetInParagraph = 0, m_lineAdvance = 0, m_textHeight = 0, m_leading = 0, m_ascent = 0, m_descent = 0;
    /* The first three flags have no default, so the constructor has to set them before anything
       reads them. */
    bool m_startOfParagraph, m_endOfParagraph, m_endsWithBreak, m_final = false;
};
