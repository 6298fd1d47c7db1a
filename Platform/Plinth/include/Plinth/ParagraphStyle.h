#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vireo {

class SwapIStream;
class SwapOStream;

class ParagraphStyle {
public:
    // The stored form: margins, spacing, alignment, tabs, then direction and
    // mask (form 1 kept neither: nothing set). False for a failed stream or
    // a damaged tab count.
    bool Read(SwapIStream& in, uint16_t form = 2);
    void Write(SwapOStream& out) const;

    enum Justification : int32_t { kDefault = 0, kLeft = 1, kCenter = 2, kRight = 3, kFull = 4 };
    // Lines are of 16 points.
    enum SpaceUnits : int32_t { kLines = 0, kPoints = 1, kCentimeters = 2, kInches = 3 };
    enum Direction : int32_t { kLeftToRight = 0, kRightToLeft = 1 };
    // Which attributes a partial style carries; a spacing bit carries its units too.
    enum Mask : uint16_t {
        kMaskLeft = 0x1, kMaskFirstLine = 0x2, kMaskRight = 0x4, kMaskLineSpacing = 0x8, kMaskSpaceBefore = 0x10,
        kMaskSpaceAfter = 0x20, kMaskAlignment = 0x80, kMaskTabs = 0x100, kMaskDirection = 0x200,
        kMaskAll = kMaskLeft | kMaskFirstLine | kMaskRight | kMaskLineSpacing | kMaskSpaceBefore | kMaskSpaceAfter
            | kMaskAlignment | kMaskTabs | kMaskDirection
    };

    struct TabInfo {
        double position = 0;
        int32_t alignment = 1; // 1 left, 2 centre, 3 right, 4 on a character
        char16_t fill = 0;
        char16_t alignChar = u'.';
        friend bool operator==(const TabInfo&, const TabInfo&) = default;
    };

    double leftMargin = 0;
    double rightMargin = 0;
    double firstIndent = 0;
    double lineSpacing = 1;
    SpaceUnits lineSpacingUnits = kLines;
    double spaceBefore = 0;
    SpaceUnits spaceBeforeUnits = kPoints;
    double spaceAfter = 0;
    SpaceUnits spaceAfterUnits = kPoints;
    Justification justification = kLeft;
    Direction direction = kLeftToRight;
    std::vector<TabInfo> tabs;
    uint16_t mask = kMaskAll;

    // Inserts a tab stop in position order (after stops at the same
    // position); the indexed form answers the index it took.
    int32_t InsertTabIndexed(const TabInfo& tab)
    {
        size_t at = 0;
        while (at < tabs.size() && tabs[at].position <= tab.position)
            ++at;
        tabs.insert(tabs.begin() + std::ptrdiff_t(at), tab);
        return int32_t(at);
    }
    void InsertTab(const TabInfo& tab) { InsertTabIndexed(tab); }

    bool HasMargins() const { return leftMargin != 0 || rightMargin != 0 || firstIndent != 0; }
    // The attributes, not the mask.
    friend bool operator==(const ParagraphStyle& a, const ParagraphStyle& b)
    {
        return a.leftMargin == b.leftMargin && a.rightMargin == b.rightMargin && a.firstIndent == b.firstIndent
            && a.lineSpacing == b.lineSpacing && a.lineSpacingUnits == b.lineSpacingUnits
            && a.spaceBefore == b.spaceBefore && a.spaceBeforeUnits == b.spaceBeforeUnits
            && a.spaceAfter == b.spaceAfter && a.spaceAfterUnits == b.spaceAfterUnits
            && a.justification == b.justification && a.direction == b.direction && a.tabs == b.tabs;
    }
    // The mask of the attributes a and b have alike.
    static uint16_t SameAttributes(const ParagraphStyle& a, const ParagraphStyle& b)
    {
        uint16_t m = 0;
        if (a.leftMargin == b.leftMargin) m |= kMaskLeft;
        if (a.firstIndent == b.firstIndent) m |= kMaskFirstLine;
        if (a.rightMargin == b.rightMargin) m |= kMaskRight;
        if (a.lineSpacing == b.lineSpacing && a.lineSpacingUnits == b.lineSpacingUnits) m |= kMaskLineSpacing;
        if (a.spaceBefore == b.spaceBefore && a.spaceBeforeUnits == b.spaceBeforeUnits) m |= kMaskSpaceBefore;
        if (a.spaceAfter == b.spaceAfter && a.spaceAfterUnits == b.spaceAfterUnits) m |= kMaskSpaceAfter;
        if (a.justification == b.justification) m |= kMaskAlignment;
        if (a.tabs == b.tabs) m |= kMaskTabs;
        if (a.direction == b.direction) m |= kMaskDirection;
        return m;
    }

    // Takes over the attributes that o's mask carries.
    void Merge(const ParagraphStyle& o)
    {
        if (o.mask & kMaskLeft) leftMargin = o.leftMargin;
        if (o.mask & kMaskFirstLine) firstIndent = o.firstIndent;
        if (o.mask & kMaskRight) rightMargin = o.rightMargin;
        if (o.mask & kMaskLineSpacing) { lineSpacing = o.lineSpacing; lineSpacingUnits = o.lineSpacingUnits; }
        if (o.mask & kMaskSpaceBefore) { spaceBefore = o.spaceBefore; spaceBeforeUnits = o.spaceBeforeUnits; }
        if (o.mask & kMaskSpaceAfter) { spaceAfter = o.spaceAfter; spaceAfterUnits = o.spaceAfterUnits; }
        if (o.mask & kMaskAlignment) justification = o.justification;
        if (o.mask & kMaskTabs) tabs = o.tabs;
        if (o.mask & kMaskDirection) direction = o.direction;
    }
};

}
