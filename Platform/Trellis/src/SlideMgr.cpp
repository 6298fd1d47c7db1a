#include "Trellis/SlideMgr.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"

#include <algorithm>
#include <cstdlib>

namespace Vireo {

void SlideMgr::ShrinkUpdate(const LayoutObject& object, int16_t repetition, const CoordRect& frame, double horizontal,
    double vertical, bool firstFlag, bool secondFlag)
{
    ShrinkItem& item = m_items[{ object.GetKey(), repetition }];
    item.frame = frame;
    item.horizontal = std::max(0.0, horizontal);
    item.vertical = std::max(0.0, vertical);
    item.firstFlag = firstFlag;
    item.secondFlag = secondFlag;
}

void SlideMgr::ShrinkUpdateRepeatingFields(const FieldLayoutObject& field, bool)
{
    // Repetitions after a repetition that disappears lose the edge they share with it.
    const int count = std::max(1, std::abs(int(field.GetRepetitionCount())));
    const bool horizontal = field.GetRepetitionCount() < 0;
    for (int i = 0; i < count; ++i) {
        auto it = m_items.find({ field.GetKey(), int16_t(field.GetFirstRepetition() + i) });
        if (it == m_items.end())
            continue;
        const double extent = horizontal ? it->second.frame.width - it->second.horizontal
                                         : it->second.frame.height - it->second.vertical;
        it->second.flags = uint8_t((i > 0 ? 0x20 : 0) | (i + 1 < count ? 0x40 : 0) | (extent <= 1.0 ? 0x80 : 0));
    }
}

void SlideMgr::CalcSlideDeltas(double delta, bool)
{
    m_delta += delta;
}

CoordRect SlideMgr::ApplySliding(const LayoutObject& object, const CoordRect& frame, int16_t) const
{
    CoordRect out = frame;
    double up = 0, left = 0;
    for (const auto& [key, item] : m_items) {
        if (key.first == object.GetKey())
            continue;
        const CoordRect& f = item.frame;
        const bool overlapsX = f.left < frame.left + frame.width && frame.left < f.left + f.width;
        const bool overlapsY = f.top < frame.top + frame.height && frame.top < f.top + f.height;
        if ((object.GetFlags() & LayoutObject::kSlideUp) && overlapsX && f.top + f.height <= frame.top)
            up = std::max(up, item.vertical);
        if ((object.GetFlags() & LayoutObject::kSlideLeft) && overlapsY && f.left + f.width <= frame.left)
            left = std::max(left, item.horizontal);
    }
    out.top -= up;
    out.left -= left;
    return out;
}

CoordRect SlideMgr::ApplyShrinkage(const LayoutObject& object, int16_t repetition, const CoordRect& frame) const
{
    CoordRect out = frame;
    if (const ShrinkItem* item = GetLayoutObjShrinkItem(object.GetKey(), repetition)) {
        if (object.GetFlags() & LayoutObject::kSlideUp)
            out.height = std::max(0.0, out.height - item->vertical);
        if (object.GetFlags() & LayoutObject::kSlideLeft)
            out.width = std::max(0.0, out.width - item->horizontal);
    }
    return out;
}

const SlideMgr::ShrinkItem* SlideMgr::GetLayoutObjShrinkItem(uint32_t objectKey, int16_t repetition) const
{
    auto it = m_items.find({ objectKey, repetition });
    return it == m_items.end() ? nullptr : &it->second;
}

void SlideMgr::Reset()
{
    m_items.clear();
    m_delta = 0;
}

}
