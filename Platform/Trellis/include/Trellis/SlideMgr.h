#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <map>
#include <utility>

namespace Vireo {

class FieldLayoutObject;
class LayoutObject;

// Sliding and shrinking of printed objects: objects report how much width
// and height their content leaves free, and a shrinking object loses its
// own free space. An object that slides up keeps its distance to the
// lowest edge of the recorded objects above it that it overlaps
// horizontally, as those edges stand after their own sliding and
// shrinking: it follows a chain of shrinking objects and never passes one
// that stays put. Slide left likewise, by widths, over the objects to its
// left that it overlaps vertically.
class SlideMgr {
public:
    struct ShrinkItem {
        CoordRect frame;
        double horizontal = 0;
        double vertical = 0;
        bool firstFlag = false;
        bool secondFlag = false;
        // The object's sliding and part-shrinking bits when it was recorded.
        uint32_t objectFlags = 0;
        // Set by repeating-field updates: 0x20 and 0x40 mark a suppressed edge.
        uint8_t flags = 0;
    };

    virtual ~SlideMgr() = default;

    virtual void ShrinkUpdate(const LayoutObject& object, int16_t repetition, const CoordRect& frame,
        double horizontal, double vertical, bool firstFlag, bool secondFlag);
    virtual void ShrinkUpdateRepeatingFields(const FieldLayoutObject& field, bool flag);
    // How much the part ending at the bottom gives up (a fixed part none):
    // the shrinkage GetSlideDelta answers.
    virtual void CalcSlideDeltas(double partBottom, bool fixedPart);
    // The frame moved by the space freed above and to the left of it.
    CoordRect ApplySliding(const LayoutObject& object, const CoordRect& frame, int16_t repetition) const;
    // The frame less the object's own free space.
    CoordRect ApplyShrinkage(const LayoutObject& object, int16_t repetition, const CoordRect& frame) const;
    const ShrinkItem* GetLayoutObjShrinkItem(uint32_t objectKey, int16_t repetition) const;
    size_t GetShrinkItemCount() const { return m_items.size(); }
    double GetSlideDelta() const { return m_delta; }
    void Reset();

private:
    using ItemKey = std::pair<uint32_t, int16_t>;
    double SlideOf(const ItemKey& key, const CoordRect& frame, uint32_t flags, bool up,
        std::map<ItemKey, double>& memo, int depth) const;

    std::map<std::pair<uint32_t, int16_t>, ShrinkItem> m_items;
    double m_delta = 0;
};

}
