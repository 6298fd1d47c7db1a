#pragma once

#include "Plinth/Error.h"
#include "Trellis/LayoutPart.h"

#include <vector>

namespace Vireo {

// The parts of a layout, top to bottom in the canonical order of their
// types: top navigation, title header, header, leading summaries, body,
// trailing summaries, footer, title footer, bottom navigation.
class LayoutPartList {
public:
    size_t Count() const { return m_parts.size(); }
    const LayoutPart& GetPart(size_t i) const { return m_parts[i]; }
    LayoutPart& GetPart(size_t i) { return m_parts[i]; }
    // Index of the first part of the type, or -1.
    int FindPart(LayoutPart::PartType type) const;
    // Index of the part holding layout coordinate y, or -1 below the last.
    int PartAt(int y) const;

    // Adds a part at its place in the canonical order. Only sub-summaries
    // may appear more than once; a second part of any other type is error 1.
    Error AddPart(LayoutPart part);
    // Adds a part at index (-1: after the last); error 1 when the type
    // does not belong there in the order or may not appear twice.
    Error AddPart(LayoutPart part, int index);
    void RemovePart(size_t i);
    void SetPartHeight(size_t i, int16_t h);
    // Moves part from to position to, the parts between shifting by one.
    void MovePart(size_t from, size_t to);
    // The tops again from the heights.
    void RecalcOffsets() { RecomputeTops(); }
    int GetTotalHeight() const;
    int GetBodyHeight() const;

    friend bool operator==(const LayoutPartList&, const LayoutPartList&) = default;

private:
    static int OrderOf(LayoutPart::PartType t);
    void RecomputeTops();
    std::vector<LayoutPart> m_parts;
};

}
