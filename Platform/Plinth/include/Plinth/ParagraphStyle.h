#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vireo {

class ParagraphStyle {
public:
    enum Justification : int32_t { kDefault = 0, kLeft = 1, kCenter = 2, kRight = 3, kFull = 4 };
    enum SpaceUnits : int32_t { kLines = 0, kPoints = 1, kCentimeters = 2, kInches = 3 };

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
    std::vector<TabInfo> tabs;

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
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
    void Merge(const ParagraphStyle& o) { *this = o; }
};

}
