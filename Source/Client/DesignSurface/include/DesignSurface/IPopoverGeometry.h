#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

// What the popover box renderer reads of its popover: where the arrow
// towards the popover's button sits. The popover object view implements it
// beside IBlockHostView.
class IPopoverGeometry {
public:
    enum ArrowEdge : int { kNoArrow = -1, kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

    virtual ~IPopoverGeometry() = default;
    // The edge of the box the arrow leaves from.
    virtual ArrowEdge GetArrowEdge() const = 0;
    // The point the arrow points at, in the block's coordinates.
    virtual Vireo::CoordPoint GetArrowTip() const = 0;
    // The arrow's base width along its edge and its length away from the box.
    virtual Vireo::CoordSize GetArrowSize() const = 0;
};
