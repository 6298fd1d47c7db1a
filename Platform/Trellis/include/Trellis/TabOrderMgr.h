#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/LayoutObject.h"

#include <functional>
#include <vector>

namespace Vireo {

class LayoutObjectStore;

class TabOrderMgr {
public:
    // The frame of the object's first repetition shown, in layout
    // coordinates, and the offset from one repetition to the next.
    static void GetTabOrderFrame(const LayoutObject& object, Coord& hStep, Coord& vStep, CoordRect& frame);
    // A field's first repetition shown and how many it shows; 1 and 1 for
    // other objects.
    static int16_t FirstRepetitionShown(const LayoutObject& object);
    static int16_t RepetitionsShown(const LayoutObject& object);

    // One stop of the order Tab follows: an object's repetition.
    struct Stop {
        LayoutObject::Key key = LayoutObject::kNoObjectKey;
        int16_t repetition = 1;
        bool operator==(const Stop&) const = default;
    };
    // The stops of the objects the filter takes. When one of them has a
    // stored order: the numbered repetitions by number, then the ones
    // without a number by position; repetitions stored with 0 are left out.
    // Without a stored order: all of them top to bottom, then left to right.
    static std::vector<Stop> EntryStops(const LayoutObjectStore& store,
        const std::function<bool(const LayoutObject&)>& takes);
};

}
