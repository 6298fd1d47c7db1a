#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

namespace Vireo {

// A guide line of a layout: a horizontal guide lies at a y, a vertical
// one at an x, in layout coordinates.
struct TGuide {
    enum Type : int32_t { kHorizontal = 1, kVertical = 2 };
    enum Flags : uint32_t { kLocked = 1 };

    int32_t type = kHorizontal;
    uint32_t flags = 0;
    Coord position = 0;

    bool HasFlag(uint32_t f) const { return (flags & f) != 0; }
    void SetFlag(uint32_t f, bool on) { flags = on ? (flags | f) : (flags & ~f); }
    friend bool operator==(const TGuide&, const TGuide&) = default;
};

}
