#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

// One of the eight resize knobs around the selection, as the selection
// manager keeps it.
struct SelectionKnob {
    // Where the knob sits on the selection rectangle; other values name no knob.
    enum _HitCode : int32_t {
        kNoKnob = -1,
        kTopLeft = 0, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight,
        kKnobCount
    };

    int32_t hitCode = kNoKnob;
    bool visible = true;
    bool locked = false;
    Vireo::CoordRect rect;

    // The knob that takes the place of code when the rectangle flips.
    static int32_t GetFlippedKnob(int32_t code, bool flipHorizontally, bool flipVertically);
    // Every knob not on the right side.
    static bool IsLeftSideKnob(int32_t code);
    // Every knob not on the bottom side.
    static bool IsTopSideKnob(int32_t code);
    static bool IsCornerKnob(int32_t code);
    static bool IsKnob(int32_t code) { return code >= kTopLeft && code < kKnobCount; }
};
