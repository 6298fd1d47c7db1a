/*
 * Keeps the character range, horizontal extent, baseline and font metrics of one run, together
 * with the decorations it owns. Derived classes supply drawing and the mapping between offsets and
 * points, while this base holds the geometry they share. Decorations before and after the text are
 * drawn by calls separate from Render.
 */
#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/CoordGeometry.h"
#include "text/XTextDecoration.h"
#include "text/XTextUnderline.h"

#include <memory>
#include <string>
#include <vector>

class IGraphics;
class XGraphicsTextLayout;
class XText;

// One run of a laid-out line: its place, metrics and decorations.
class XITextUnit {
public:
    XITextUnit(XText& text, uint32_t start, uint32_t size);
    virtual Vireo::CoordPoint CharOffsetToPosition(IGraphics* g, uint32_t offset) = 0;
    virtual uint32_t ScreenPosToCharOffset(IGraphics* g, const Vireo::CoordPoint& p) = 0;
    virtual void Render(IGraphics* g, const Vireo::CoordPoint& origin) = 0;
    virtual ~XITextUnit();
    virtual bool SupportsFace(uint16_t face) const = 0;
    virtual bool CanResize() const = 0;
    // Keeps the left edge, so the right edge moves. CanResize is not consulted here, so the caller
    // has to ask first.
    virtual void SetWidth(float w) { m_width = w; }

    uint32_t GetPosition() const { return m_start; }
    uint32_t GetSize() const { return m_size; }
    // Changes only the start, for edits made ahead of the run: a shift of -3 turns start 10 into
    // 7. The sum is unsigned, so a shift below minus the start wraps round to a huge position.
    void Reposition(int32_t shift) { m_start += shift; }
    float GetLeft() const { return m_left; }
    void SetLeft(float x) { m_left = x; }
    float GetRight() const { return m_left + m_width; }
    float GetWidth() const { return m_width; }
    float GetAscent() const { return m_ascent; }
    float GetDescent() const { return m_descent; }
    float GetLeading() const { return m_leading; }
    float GetBaseline() const { return m_baseline; }
    void SetBaseline(float y) { m_baseline = y; }
    float GetVertOffset() const { return m_vertOffset; }
    const Vireo::CharacterStyle& GetCharStyle() const { return m_style; }
    // The end is exclusive: start 5 and size 3 hold 5, 6 and 7 but not 8, and an empty run holds
    // nothing.
    bool HasCharOffset(uint32_t o) const { return o >= m_start && o < m_start + m_size; }
    // Tests x only, so the caller must have picked the line already. The right edge is excluded,
    // which keeps two adjoining runs from both claiming a point.
    bool HasScreenPos(const Vireo::CoordPoint& p) const { return p.x >= m_left && p.x < m_left + m_width; }
    const char16_t* GetTextPointer() const;
    void RefreshTextPointer();
    void InitializeMaskTextBuffer();
    // Takes ownership and appends, so decorations stay in the order they were added.
    void AddDecorationBefore(std::unique_ptr<XTextDecoration> d) { m_before.push_back(std::move(d)); }
    void AddUnderline(std::unique_ptr<XTextUnderline> u) { m_underlines.push_back(std::move(u)); }
    const std::vector<std::unique_ptr<XTextDecoration>>& DecorationsBefore() const { return m_before; }
    const std::vector<std::unique_ptr<XTextUnderline>>& Underlines() const { return m_underlines; }
    void RenderDecorationsBefore(IGraphics* g, const Vireo::CoordPoint& origin);
    void RenderDecorationsAfter(IGraphics* g, const Vireo::CoordPoint& origin);
    const std::u16string& OwnText() const { return m_ownText; }
    bool OwnsText() const { return m_ownsText; }

protected:
    XGraphicsTextLayout* Layout() const;
    void SetupOwnLayout();

    // Held by reference, so the text must outlive the unit.
    XText& m_text;
    uint32_t m_start, m_size;
    float m_left = 0, m_baseline = 0;
    std::vector<std::unique_ptr<XTextDecoration>> m_before;
    std::vector<std::unique_ptr<XTextUnderline>> m_underlines;
    Vireo::CharacterStyle m_style;
    // Not owned, unlike m_ownLayout below, so it must not be used after its owner drops the
    // layout.
    XGraphicsTextLayout* m_cachedLayout = nullptr;
    float m_ascent = 0, m_descent = 0, m_leading = 0, m_fontHeight = 0, m_vertOffset = 0;
    bool m_ownsText = false;
    std::u16string m_ownText;
    std::unique_ptr<XGraphicsTextLayout> m_ownLayout;
    float m_width = 0;
};
