#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>

// Where a popover goes beside its button: the side it takes, its frame
// inside the available area, the tip of its arrow, and the box and bounds
// of its view. Edges: 0 right of the button, 1 below, 2 left, 3 above.
class PopoverPlacement {
public:
    static constexpr double kArrowWidth = 22, kArrowLength = 11;
    static constexpr double kAreaInset = 5;

    // The anchor inside the area; a button scrolled out of sight becomes a
    // one-point anchor on the area's border and turns the edge towards it.
    static Vireo::CoordRect AnchorInArea(const Vireo::CoordRect& button, const Vireo::CoordRect& area, int32_t& edge);
    // The frame for one edge; false when it does not fit the area.
    static bool FrameForEdge(int32_t edge, const Vireo::CoordRect& area, const Vireo::CoordRect& anchor,
        const Vireo::CoordSize& vertical, const Vireo::CoordSize& horizontal, Vireo::CoordRect& frame);

    struct Result {
        Vireo::CoordRect frame; // the popover with its arrow strip
        int32_t edge = 1;
        bool noAnchor = false;
        Vireo::CoordPoint arrow; // the arrow's tip relative to the box's origin
        Vireo::CoordRect box; // the popover's box, without the arrow strip, relative to the frame
    };
    // Tries the preferred edge, its opposite, then the two across.
    static Result Place(const Vireo::CoordRect& area, const Vireo::CoordRect& anchor, int32_t preferredEdge,
        const Vireo::CoordSize& size);
    // The tip relative to the box's origin, for the whole frame f.
    static Vireo::CoordPoint ArrowPoint(const Vireo::CoordRect& frame, const Vireo::CoordRect& anchor, int32_t edge,
        bool noAnchor);
};
