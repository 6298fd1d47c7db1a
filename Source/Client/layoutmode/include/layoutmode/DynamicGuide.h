#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <vector>

// One line the dynamic guide layer draws while objects are dragged.
struct DynamicGuide {
    enum Type : int32_t {
        kNone = -1,
        kHorizontalAlign = 0,
        kVerticalAlign = 1,
        kWidthMatch = 2,
        kHeightMatch = 3,
        kHorizontalSpacing = 4,
        kVerticalSpacing = 5,
    };

    int32_t type = kNone;
    Vireo::CoordPoint start, end;
    // Spacing lines: the object corners the extension lines run from.
    Vireo::CoordPoint anchor1, anchor2;
    // Alignment lines: where along the line each matched object lies.
    std::vector<Vireo::Coord> marks;

    friend bool operator==(const DynamicGuide&, const DynamicGuide&) = default;
};
