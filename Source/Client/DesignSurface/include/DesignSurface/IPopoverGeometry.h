#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <array>
#include <cstdint>

// What the popover box renderer reads of its popover: the edge its arrow
// leaves from and the point the arrow points at. The popover object view
// implements it beside IBlockHostView.
class IPopoverGeometry {
public:
    // The arrow's edges, as the popover layout object numbers them; any
    // other value means no arrow.
    enum ArrowEdge : int32_t { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kNoArrow = -1 };

    virtual ~IPopoverGeometry() = default;
    virtual int32_t GetArrowEdge() const = 0;
    // Where the arrow points, in the coordinates of the box rect.
    virtual Vireo::CoordPoint GetAnchorPoint() const = 0;
    // The arrow's base along its edge and how far its tip stands out.
    virtual Vireo::CoordSize GetAnchorSize() const { return { 22, 11 }; }
    // The corner radius pairs of the popover's own style at the rect, top
    // left, top right, bottom right, bottom left.
    virtual std::array<Vireo::CoordSize, 4> GetCornerRadii(const Vireo::CoordRect& rect) const = 0;
    // The box rect the arrow hit test works in.
    virtual Vireo::CoordRect GetArrowHostBounds() const = 0;
};
