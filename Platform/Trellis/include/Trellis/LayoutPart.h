#pragma once

#include "Plinth/unistring.h"
#include "Trellis/ObjectStyle.h"

#include <cstdint>

namespace Vireo {

// One band of a layout. Tops are kept by the part list from the heights.
class LayoutPart {
public:
    enum PartType : uint8_t {
        kTitleHeader = 0, kHeader = 1, kLeadingGrandSummary = 2, kLeadingSubSummary = 3, kBody = 4,
        kTrailingSubSummary = 5, kTrailingGrandSummary = 6, kFooter = 7, kTitleFooter = 8,
        // A part whose type is still to be chosen; no list takes it.
        kNoType = 9,
        kTopNavigation = 12, kBottomNavigation = 13
    };
    enum Flags : uint32_t {
        kPageBreakBefore = 0x1, kPageBreakAfter = 0x2, kRestartPageNumbers = 0x4, kAlternateRows = 0x8,
        // Marked for removal: left out of every count until the removal is committed.
        kRemoved = 0x20,
        kAllowBreakAcrossPages = 0x40, kHasSlidingObjects = 0x80, kDiscardRestAfterBreak = 0x100,
        kHiddenInTableView = 0x800,
        // Besides the body, the parts the table view's colour commands fill.
        kTableFill = 0x1000,
        kBreakFieldLeftOut = 0x2000
    };

    LayoutPart() = default;
    LayoutPart(PartType type, int16_t height, uint32_t flags = 0) : m_type(type), m_height(height), m_flags(flags) {}

    PartType GetType() const { return m_type; }
    void SetType(PartType t) { m_type = t; }
    bool IsRemoved() const { return (m_flags & kRemoved) != 0; }
    // The name layout mode shows: the type's, a sub-summary's with its break field.
    unistring GetName() const;
    int16_t GetTop() const { return m_top; }
    int16_t GetHeight() const { return m_height; }
    void SetHeight(int16_t h) { m_height = h; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t f) { m_flags = f; }
    // With kPageBreakAfter: a page break after every n occurrences.
    int16_t GetPageBreakEvery() const { return m_breakEvery; }
    void SetPageBreakEvery(int16_t n) { m_breakEvery = n; }
    // The field a sub-summary breaks on, "occurrence::field" (empty: none).
    const unistring& GetBreakField() const { return m_breakField; }
    void SetBreakField(unistring field) { m_breakField = std::move(field); }
    const ObjectStyle& GetStyle() const { return m_style; }
    ObjectStyle& GetStyle() { return m_style; }
    const ObjectStyle& GetAlternateStyle() const { return m_alternate; }
    ObjectStyle& GetAlternateStyle() { return m_alternate; }
    // Alternate rows take the alternate style.
    bool GetUseAltStyling() const { return (m_flags & kAlternateRows) != 0; }
    void SetUseAltStyling(bool on) { m_flags = on ? m_flags | kAlternateRows : m_flags & ~uint32_t(kAlternateRows); }
    // The background colour a style sets on the part itself; no colour when
    // it sets none.
    static TNStyle::Color GetFillColor(const ObjectStyle& style);
    static void SetFillColor(ObjectStyle& style, const TNStyle::Color& color);
    // Parts that stay in place while the body scrolls.
    bool IsFixedPart() const { return IsFixedType(m_type); }
    bool IsNavigationPart() const { return m_type == kTopNavigation || m_type == kBottomNavigation; }

    static bool IsFixedType(PartType t)
    {
        return t == kTitleHeader || t == kHeader || t == kFooter || t == kTitleFooter || t == kTopNavigation
            || t == kBottomNavigation;
    }
    static bool IsValidType(int t) { return (t >= 0 && t <= 8) || t == 12 || t == 13; }

    friend bool operator==(const LayoutPart&, const LayoutPart&) = default;

private:
    friend class LayoutPartList;
    PartType m_type = kBody;
    int16_t m_top = 0;
    int16_t m_height = 0;
    uint32_t m_flags = 0;
    int16_t m_breakEvery = 0;
    unistring m_breakField;
    ObjectStyle m_style;
    ObjectStyle m_alternate;
};

}
