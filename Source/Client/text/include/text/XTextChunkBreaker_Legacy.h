/*
 * Implements RebuildModel by working downwards from paragraphs to lines to unit groups. Fragments,
 * which are offsets and lengths into the text, go down, and finished pieces come back as
 * unique_ptr, so the caller owns each one until it hands it on. Separate steps adjust the width,
 * the vertical place and the line decorations.
 */
#pragma once

#include "Plinth/ParagraphStyle.h"
#include "text/XTextChunkBreaker.h"

#include <memory>
#include <vector>

class IGraphics;
class XBasicFontMetric;
class XTextLine;
class XTextParagraph;
class XTextUnitGroup;

// Breaks the text into paragraphs, lines and units, sizes the box, places
// it vertically and decorates the lines.
class XTextChunkBreaker_Legacy : public XTextChunkBreaker {
public:
    explicit XTextChunkBreaker_Legacy(XTextModel& model) : XTextChunkBreaker(model) {}
    uint32_t RebuildModel() override;

    uint32_t FindNextBreakPosition(uint32_t offset) const;
    void CreateEmptyParagraph(uint32_t offset, float width);
    std::unique_ptr<XTextParagraph> LayOutNextParagraph(IGraphics* g, const XTextFragment& f, float width, float top);
    std::unique_ptr<XTextLine> LayOutNextLine(IGraphics* g, const XTextFragment& f, const Vireo::ParagraphStyle& style, bool characterMode, float width, float average);
    // Takes no graphics device, unlike LayOutNextLine: its estimate starts from the counts, widths
    // and averages of the two limits.
    uint32_t Guesstimate(const XTextLimit& lower, const XTextLimit& upper, float width) const;
    std::unique_ptr<XTextLine> LayOutLine(IGraphics* g, const XTextFragment& f, const Vireo::ParagraphStyle& style);
    uint32_t CountTrailingSpaces(const char16_t* chars, uint32_t length) const;
    std::unique_ptr<XTextUnitGroup> LayOutTextUnitGroup(IGraphics* g, const XTextFragment& f, int justification);
    bool IsFiller(const XTextFragment& f) const;
    std::vector<XTextFragment> SplitIntoStyleFragments(const XTextFragment& f, bool splitWords) const;
    std::vector<XTextFragment> SplitIntoWordFragments(const XTextFragment& f) const;
    std::vector<XTextFragment> SplitIntoCaseFragments(const XTextFragment& f) const;
    // Fills a line the caller already owns, where LayOutLine returns a new one.
    void LayOutTabbedLine(IGraphics* g, XTextLine& line, const XTextFragment& f, const std::vector<uint32_t>& tabs);
    void AddTabbedUnitGroup(IGraphics* g, XTextLine& line, const XTextFragment& segment, uint32_t tabOffset);
    // Returns the stop by value, so the result stays valid after the list of stops is gone.
    static Vireo::ParagraphStyle::TabInfo FindMatchingTab(const std::vector<Vireo::ParagraphStyle::TabInfo>& stops, double from, double to);

    void AdjustHorizontalSize();
    void ResizeHorizontally(double delta);
    void SetVerticalDelta();
    void ProcessLineSynthesizedStyles(XTextLine& line);
    void ProcessLineIMEStyles(XTextLine& line);

private:
    bool BreakAllowedAfter(uint32_t offset) const;
    void HeightRequest();
};
