/*
 * Keeps the layout of a text as an ordered list of owned paragraphs and finds a line by a pair of
 * indexes, the paragraph and the line within it. Edits are noted as patches with an offset, a
 * length and a shift, next to a flag that says the layout was invalidated. Locators are plain
 * indexes, so adding or removing paragraphs can leave saved ones, the visible range included,
 * naming other lines.
 */
#pragma once

#include "Plinth/CoordGeometry.h"
#include "text/LineLocator.h"
#include "text/XTextParagraph.h"

#include <memory>
#include <vector>

class XGraphicsTextStyle;
class XText;

// The shift is signed, so a patch can move later positions either way.
struct XTextPatch {
    uint32_t start;
    uint32_t length;
    int32_t shift;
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
    // Ignores the distance: it raises the invalidated flag and leaves the visible range as it was.
    void Scroll(int) { m_invalidated = true; }
    bool IsOptimizationViable() const;
    size_t GetFirstPatchedParagraph() const;
    size_t GetLastPatchedParagraph(size_t first) const;
    void Prune();
    void PruneFromPosition(uint32_t offset);
    void RipParagraphRange(size_t first, size_t last);
    void AddParagraph(std::unique_ptr<XTextParagraph> p) { m_paragraphs.push_back(std::move(p)); }
    // The index may equal the paragraph count, which appends; anything larger is undefined.
    // Paragraphs from the index on move up by one.
    void InsertParagraph(size_t index, std::unique_ptr<XTextParagraph> p) { m_paragraphs.insert(m_paragraphs.begin() + index, std::move(p)); }
    void Rebuild();
    void SetTextSizeWhenGenerated(uint32_t n) { m_textSizeWhenGenerated = n; }
    // Stores numbers only and does not recompute the visible lines. The left edge is dropped, so
    // GetViewport reports 0 for it whatever was passed in.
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
    // Neither index is checked. The locator must name an existing line, which an empty model
    // cannot offer.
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
    // Held by reference, so the text has to outlive the model.
    XText& m_text;
    bool m_invalidated = false;
    std::vector<XTextPatch> m_patches;
    // Starts at the largest value, so any real offset compares lower.
    uint32_t m_firstInvalid = 0xFFFFFFFF;
    uint32_t m_textSizeWhenGenerated = 0xFFFFFFFF;
    double m_vpTop = 0, m_vpHeight = 0, m_vpWidth = 0;
};
