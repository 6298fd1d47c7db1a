#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <map>
#include <utility>

namespace Vireo {

class FieldLayoutObject;
class LayoutObject;

// Sliding and shrinking of printed objects: objects report how much width
// and height their content leaves free; an object that slides up moves by
// the free height of the objects above it that it overlaps horizontally
// (slide left likewise), and a shrinking object loses its own free space.
class SlideMgr {
public:
    struct ShrinkItem {
        CoordRect frame;
        double horizontal = 0;
        double vertical = 0;
        bool firstFlag = false;
        bool secondFlag = false;
        // Set by repeating-field updates: 0x20 and 0x40 mark a suppressed edge.
        uint8_t flags = 0;
    };

    virtual ~SlideMgr() = default;

    virtual void ShrinkUpdate(const LayoutObject& object, int16_t repetition, const CoordRect& frame,
        double horizontal, double vertical, bool firstFlag, bool secondFlag);
    virtual void ShrinkUpdateRepeatingFields(const FieldLayoutObject& field, bool flag);
    virtual void CalcSlideDeltas(double delta, bool flag);
    // The frame moved by the space freed above and to the left of it.
    CoordRect ApplySliding(const LayoutObject& object, const CoordRect& frame, int16_t repetition) const;
    // The frame less the object's own free space.
    CoordRect ApplyShrinkage(const LayoutObject& object, int16_t repetition, const CoordRect& frame) const;
    const ShrinkItem* GetLayoutObjShrinkItem(uint32_t objectKey, int16_t repetition) const;
    size_t GetShrinkItemCount() const { return m_items.size(); }
    double GetSlideDelta() const { return m_delta; }
    void Reset();

private:
    std::map<std::pair<uint32_t, int16_t>, ShrinkItem> m_items;
    double m_delta = 0;
};

}
