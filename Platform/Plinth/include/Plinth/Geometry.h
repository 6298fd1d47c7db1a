/*
 * Holds points and rectangles in 16-bit fields, vertical member first, so brace initialisers read
 * v, h and top, left, bottom, right.
 */
#pragma once

#include <cstdint>

namespace Vireo {

struct XPoint {
    int16_t v = 0;
    int16_t h = 0;
    friend bool operator==(const XPoint&, const XPoint&) = default;
};

// Four 16-bit coordinates; y runs down.
struct XRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return bottom <= top || right <= left; }
    // Right and bottom edges are outside: with left 0 and right 10, h = 9 is in, 10 is not.
    bool Contains(XPoint p) const { return p.v >= top && p.v < bottom && p.h >= left && p.h < right; }
    friend bool operator==(const XRect&, const XRect&) = default;
};

}
