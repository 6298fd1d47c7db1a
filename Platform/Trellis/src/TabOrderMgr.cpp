/*
 * Builds the sequence of entry stops for the objects of a layout, with one stop for each
 * repetition a field shows. Stored tab order numbers come first, and stops without a number follow
 * by position, from top to bottom and then left to right.
 */
#include "Trellis/TabOrderMgr.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace Vireo {

int16_t TabOrderMgr::FirstRepetitionShown(const LayoutObject& object)
{
    if (object.GetKind() != LayoutObject::kField)
        return 1;
    return std::max<int16_t>(1, static_cast<const FieldLayoutObject&>(object).GetFirstRepetition());
}

int16_t TabOrderMgr::RepetitionsShown(const LayoutObject& object)
{
    if (object.GetKind() != LayoutObject::kField)
        return 1;
    // The sign of the count holds the direction, so only its size matters here; a count of 0 shows
    // one repetition.
    return int16_t(std::max(1, std::abs(int(static_cast<const FieldLayoutObject&>(object).GetRepetitionCount()))));
}

void TabOrderMgr::GetTabOrderFrame(const LayoutObject& object, Coord& hStep, Coord& vStep, CoordRect& frame)
{
    frame = object.GetGlobalBounds();
    hStep = vStep = 0;
    const int16_t count = RepetitionsShown(object);
    if (count < 2)
        return;
    // Reached for fields only, as other objects count as one repetition. A negative count lays
    // them side by side: -4 in a width of 100 gives frames 25 wide and a horizontal step of 25.
    if (static_cast<const FieldLayoutObject&>(object).GetRepetitionCount() < 0) {
        frame.width /= count;
        hStep = frame.width;
    } else {
        frame.height /= count;
        vStep = frame.height;
    }
}

std::vector<TabOrderMgr::Stop> TabOrderMgr::EntryStops(const LayoutObjectStore& store,
    const std::function<bool(const LayoutObject&)>& takes)
{
    struct Candidate {
        Stop stop;
        int16_t number;
        long top, left;
        size_t index;
    };
    std::vector<Candidate> candidates;
    bool stored = false;
    for (size_t i = 0; i < store.Count(); ++i) {
        const LayoutObject& o = store.GetObjectAt(i);
        if (!takes(o))
            continue;
        Coord h = 0, v = 0;
        CoordRect frame;
        GetTabOrderFrame(o, h, v, frame);
        IndexList numbers;
        o.LoadTabOrderList(numbers);
        stored = stored || !numbers.empty();
        const int16_t first = FirstRepetitionShown(o);
        for (int16_t k = 0; k < RepetitionsShown(o); ++k) {
            // A repetition past the end of the stored list gets -1, meaning no number, while a
            // stored 0 takes it out of the order. With the list 2, 0 and three repetitions, the
            // first is numbered, the second is dropped and the third is placed by position.
            const int16_t number = size_t(k) < numbers.size() ? numbers[size_t(k)] : int16_t(-1);
            // The stop names the actual repetition: a field that starts at 3 and shows two yields
            // 3 and 4.
            candidates.push_back({ { o.GetKey(), int16_t(first + k) }, number, long(frame.top + v * k),
                long(frame.left + h * k), i });
        }
    }
    if (stored)
        std::erase_if(candidates, [](const Candidate& c) { return c.number == 0; });
    // A stable sort keeps stops with the same number in store order; the index does the same for
    // stops at the same position.
    std::stable_sort(candidates.begin(), candidates.end(), [stored](const Candidate& a, const Candidate& b) {
        // Numbered first, by number; the rest by position.
        const bool an = stored && a.number > 0, bn = stored && b.number > 0;
        if (an != bn)
            return an;
        if (an)
            return a.number < b.number;
        return std::tie(a.top, a.left, a.index) < std::tie(b.top, b.left, b.index);
    });
    std::vector<Stop> out;
    for (const Candidate& c : candidates)
        out.push_back(c.stop);
    return out;
}

}
