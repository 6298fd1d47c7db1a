#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"
#include "text/XTextUnit.h"

#include <memory>
#include <vector>

class IGraphics;
class XGraphicsTextLayout;
class XGraphicsTextStyle;
class XText;
class XTextParagraph;

// (paragraph index, line index) of one line; (-1, -1) is invalid.
class LineLocator {
public:
    LineLocator() = default;
    LineLocator(int32_t p, int32_t l) : paragraph(p), line(l) {}
    virtual ~LineLocator() = default;
    bool IsValid() const { return paragraph >= 0 && line >= 0; }
    friend auto operator<=>(const LineLocator& a, const LineLocator& b)
    {
        if (a.paragraph != b.paragraph) return a.paragraph <=> b.paragraph;
        return a.line <=> b.line;
    }
    friend bool operator==(const LineLocator& a, const LineLocator& b) { return a.paragraph == b.paragraph && a.line == b.line; }
    int32_t paragraph = -1;
    int32_t line = -1;
};

struct XTextPatch {
    uint32_t start;
    uint32_t length;
    int32_t shift;
};

class XTextUnitGroup {
public:
    XTextUnitGroup() = default;
    virtual ~XTextUnitGroup() = default;
    void AddTextUnit(std::unique_ptr<XITextUnit> u) { m_width += u->GetWidth(); m_units.push_back(std::move(u)); }
    float GetWidth() const { return m_width; }
    std::vector<std::unique_ptr<XITextUnit>>& Units() { return m_units; }

private:
    std::vector<std::unique_ptr<XITextUnit>> m_units;
    float m_width = 0;
};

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
    XITextUnit* GetTextUnit(size_t i) const { return m_units[i].get(); }
    uint32_t GetPosition() const { return m_start; }
    uint32_t GetSize() const { return m_size; }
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
    float GetTextExtent() const { return GetTextWidth() + m_leftGap + m_trailingWidth; }
    float GetWidthRemaining() const;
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
    XTextParagraph* m_paragraph = nullptr;
    Vireo::ParagraphStyle m_style;
    int64_t m_widthUnits = 0;
    std::vector<std::unique_ptr<XITextUnit>> m_units;
    std::vector<std::unique_ptr<XGraphicsTextLayout>> m_layouts;
    std::vector<std::unique_ptr<XTextUnderline>> m_underlines;
    float m_destWidth = 0, m_textWidth = 0, m_trailingWidth = 0, m_leftGap = 0, m_rightGap = 0, m_minRequiredWidth = 0;
    float m_offsetInParagraph = 0, m_lineAdvance = 0, m_textHeight = 0, m_leading = 0, m_ascent = 0, m_descent = 0;
    bool m_startOfParagraph, m_endOfParagraph, m_endsWithBreak, m_final = false;
};

class XTextParagraph {
public:
    XTextParagraph(XText& text, uint32_t start, uint32_t size, const Vireo::ParagraphStyle& style, float top);
    virtual ~XTextParagraph() = default;
    void AddLine(std::unique_ptr<XTextLine> line);
    float GetTop() const { return m_top + m_verticalDelta; }
    float GetTopWithoutVerticalJustification() const { return m_top; }
    float GetVerticalDelta() const { return m_verticalDelta; }
    float GetParagraphAdvance() const { return m_advance; }
    float GetTextBottom() const { return m_textBottom; }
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
    XText& m_text;
    uint32_t m_start, m_size;
    float m_top, m_verticalDelta = 0, m_textBottom = 0, m_advance = 0;
    Vireo::ParagraphStyle m_style;
    std::vector<std::unique_ptr<XTextLine>> m_lines;
};

// The laid-out form of a text: paragraphs of lines of units.
class XTextModel {
public:
    explicit XTextModel(XText& text) : m_text(text) {}
    virtual ~XTextModel();

    void Reset();
    void Invalidate(uint32_t offset);
    void AddPatch(uint32_t offset, uint32_t length, int32_t shift);
    void ClearPatches() { m_patches.clear(); }
    int32_t GetCumulativeBufferShift() const;
    bool WasInvalidated() const { return m_invalidated; }
    void Scroll(int) { m_invalidated = true; }
    bool IsOptimizationViable() const;
    size_t GetFirstPatchedParagraph() const;
    size_t GetLastPatchedParagraph(size_t first) const;
    void Prune();
    void PruneFromPosition(uint32_t offset);
    void RipParagraphRange(size_t first, size_t last);
    void AddParagraph(std::unique_ptr<XTextParagraph> p) { m_paragraphs.push_back(std::move(p)); }
    void InsertParagraph(size_t index, std::unique_ptr<XTextParagraph> p) { m_paragraphs.insert(m_paragraphs.begin() + index, std::move(p)); }
    void Rebuild();
    void SetTextSizeWhenGenerated(uint32_t n) { m_textSizeWhenGenerated = n; }
    void SetViewport(const Vireo::CoordRect& r) { m_vpTop = r.top; m_vpHeight = r.height; m_vpWidth = r.width; }
    Vireo::CoordRect GetViewport() const { return { 0, m_vpTop, m_vpWidth, m_vpHeight }; }
    void ComputeVisibleLines();
    void ComputeVisibleLines(double top, double bottom);

    LineLocator GetFirstLineLocator() const;
    LineLocator GetLastLineLocator() const;
    LineLocator GetFirstVisibleLineLocator() const { return m_firstVisible; }
    LineLocator GetLastVisibleLineLocator() const { return m_lastVisible; }
    LineLocator GetNextLineLocator(const LineLocator& l) const;
    LineLocator GetPrevLineLocator(const LineLocator& l) const;
    XTextLine* GetLine(const LineLocator& l) const { return m_paragraphs[l.paragraph]->GetLine(l.line); }
    LineLocator GetLineLocatorFromPosition(uint32_t offset, bool preferLineEnd) const;
    LineLocator GetLineLocatorFromPoint(const Vireo::CoordPoint& p) const;
    size_t GetParagraphCount() const { return m_paragraphs.size(); }
    XTextParagraph* GetParagraph(size_t i) const { return m_paragraphs[i].get(); }
    bool IsMultiLine() const;
    bool IsWordWrap() const;
    uint32_t GetCurrentPosition() const;
    double GetTextHeight() const;
    double GetTextAdvance() const;
    double GetMaxHeight(bool withVerticalDelta) const;
    void GetScrollCoordinates(int32_t& max, int32_t& current) const;
    XGraphicsTextStyle GetStyle(uint32_t offset) const;
    XText& GetText() const { return m_text; }

    void Render();
    void RenderPage(const LineLocator& first, const LineLocator& last);
    void RenderBackground(const LineLocator& first, const LineLocator& last);
    void RenderLines(const LineLocator& first, const LineLocator& last);
    void RenderSelection();

private:
    friend class XTextChunkBreaker_Legacy;
    std::vector<std::unique_ptr<XTextParagraph>> m_paragraphs;
    LineLocator m_firstVisible, m_lastVisible;
    XText& m_text;
    bool m_invalidated = false;
    std::vector<XTextPatch> m_patches;
    uint32_t m_firstInvalid = 0xFFFFFFFF;
    uint32_t m_textSizeWhenGenerated = 0xFFFFFFFF;
    double m_vpTop = 0, m_vpHeight = 0, m_vpWidth = 0;
};
