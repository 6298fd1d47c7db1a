/*
 * Works out how far layout objects move up or left when objects before them shrink. ShrinkUpdate
 * first records a frame and the lost space for each object and repetition; everything else
 * computes from those records, so they must be complete before sliding is asked for. SlideOf does
 * the recursive work for both ApplySliding and CalcSlideDeltas, while ApplyShrinkage only trims an
 * object's own size. Reset clears the records for a new round.
 */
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
    // Negative amounts become 0, so an object can never grow through its record.
    item.horizontal = std::max(0.0, horizontal);
    item.vertical = std::max(0.0, vertical);
    item.firstFlag = firstFlag;
    item.secondFlag = secondFlag;
    item.objectFlags
        = object.GetFlags() & (LayoutObject::kSlideLeft | LayoutObject::kSlideUp | LayoutObject::kSlideShrinkEnclosing);
}

// Needs the repetitions recorded by ShrinkUpdate first, as missing ones are skipped. A negative
// repetition count means they run side by side instead of downwards.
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
        // 0x20 marks a repetition with one before it, 0x40 one with another after it, and 0x80 one
        // with at most 1 unit left. The middle of three, 20 high and shrunk by 19.5, gets 0xE0.
        it->second.flags = uint8_t((i > 0 ? 0x20 : 0) | (i + 1 < count ? 0x40 : 0) | (extent <= 1.0 ? 0x80 : 0));
    }
}

namespace {

// Chains of objects one above the other are short; a deeper one is damaged data.
constexpr int kMaxChain = 256;

}

// If a shrinking object ending at 50 moves its edge to 30 and a plain one ends at 40, the lowest
// edge goes from 50 to 40 and the delta is 10.
void SlideMgr::CalcSlideDeltas(double partBottom, bool fixedPart)
{
    m_delta = 0;
    if (fixedPart)
        return;
    // The part's bottom keeps its distance to the lowest object above it;
    // only objects that shrink their part carry that edge up with them.
    bool any = false, shrinks = false;
    double oldEdge = 0, newEdge = 0;
    std::map<ItemKey, double> memo;
    for (const auto& [key, item] : m_items) {
        const CoordRect& f = item.frame;
        const double end = f.top + f.height;
        // An object reaching past the part's bottom does not hold that edge and is left out.
        if (end > partBottom)
            continue;
        double moved = end;
        if ((item.objectFlags & LayoutObject::kSlideShrinkEnclosing) && (item.objectFlags & LayoutObject::kSlideUp)) {
            moved = end - SlideOf(key, f, item.objectFlags, true, memo, 0) - item.vertical;
            shrinks = true;
        }
        oldEdge = any ? std::max(oldEdge, end) : end;
        newEdge = any ? std::max(newEdge, moved) : moved;
        any = true;
    }
    if (any && shrinks)
        m_delta = std::max(0.0, oldEdge - newEdge);
}

// Returns how far an object moves in one direction, or 0 without the matching slide flag. With
// objects above ending at 60 and 90 that free 15 and 10, the lowest edge goes from 90 to 80, so it
// moves 10. If the second freed nothing, it would stay put.
double SlideMgr::SlideOf(const ItemKey& key, const CoordRect& frame, uint32_t flags, bool up,
    std::map<ItemKey, double>& memo, int depth) const
{
    const uint32_t bit = up ? LayoutObject::kSlideUp : LayoutObject::kSlideLeft;
    if (!(flags & bit) || depth > kMaxChain)
        return 0;
    if (auto it = memo.find(key); it != memo.end())
        return it->second;
    // Entered before the walk, so a cycle in damaged frames ends at 0.
    memo[key] = 0;
    bool any = false;
    double oldEdge = 0, newEdge = 0;
    for (const auto& [otherKey, item] : m_items) {
        // Repetitions of the same object do not push or pull one another.
        if (otherKey.first == key.first)
            continue;
        const CoordRect& f = item.frame;
        // Counts objects that lie wholly before the frame and overlap it across the direction of
        // travel. Merely sharing a side edge is not overlap.
        const bool before = up ? f.top + f.height <= frame.top && f.left < frame.left + frame.width
                && frame.left < f.left + f.width
                               : f.left + f.width <= frame.left && f.top < frame.top + frame.height
                && frame.top < f.top + f.height;
        if (!before)
            continue;
        const double freed = (item.objectFlags & bit) ? (up ? item.vertical : item.horizontal) : 0;
        const double end = up ? f.top + f.height : f.left + f.width;
        // An object before this one may itself slide, so its new edge includes its own move as
        // well as the space it frees.
        const double moved = end - SlideOf(otherKey, f, item.objectFlags, up, memo, depth + 1) - freed;
        oldEdge = any ? std::max(oldEdge, end) : end;
        newEdge = any ? std::max(newEdge, moved) : moved;
        any = true;
    }
    // The gap to the nearest object before it stays as it was.
    const double slide = any ? std::max(0.0, oldEdge - newEdge) : 0;
    memo[key] = slide;
    return slide;
}

CoordRect SlideMgr::ApplySliding(const LayoutObject& object, const CoordRect& frame, int16_t repetition) const
{
    const ItemKey key { object.GetKey(), repetition };
    const uint32_t flags = object.GetFlags();
    std::map<ItemKey, double> memo;
    CoordRect out = frame;
    out.top -= SlideOf(key, frame, flags, true, memo, 0);
    // The memo is keyed by object and not by direction, so the upward results must go before the
    // leftward walk.
    memo.clear();
    // Uses the original frame, not the one already moved up, because the recorded frames are
    // unmoved too.
    out.left -= SlideOf(key, frame, flags, false, memo, 0);
    return out;
}

// Trims only the directions the object may slide in, and never below 0. An object without a record
// keeps its frame.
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
