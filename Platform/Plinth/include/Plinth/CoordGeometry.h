/*
 * Gives layout its points and rectangles in doubles. A rectangle stores its top-left corner and
 * size. Intersect and Union compare edges, then turn them back into a size.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vireo {

// Layout coordinates of the text engine: doubles, y running down.
using Coord = double;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
inline int32_t CoordAsInt(Coord c) { return static_cast<int32_t>(std::lround(c)); }

struct CoordPoint {
    Coord x = 0;
    Coord y = 0;
    friend bool operator==(const CoordPoint&, const CoordPoint&) = default;
};

struct CoordRect {
    Coord left = 0;
    Coord top = 0;
    Coord width = 0;
    Coord height = 0;

    Coord Right() const { return left + width; }
    Coord Bottom() const { return top + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Negative insets grow the rectangle.
    void Inset(Coord dx, Coord dy) { left += dx; top += dy; width -= 2 * dx; height -= 2 * dy; }
    void Offset(Coord dx, Coord dy) { left += dx; top += dy; }
    CoordRect Intersect(const CoordRect& o) const
    {
        Coord l = std::max(left, o.left), t = std::max(top, o.top);
        // Rectangles that only touch share nothing: spans 0..10 and 10..15 give l = r = 10, hence
        // the all-zero rectangle.
        Coord r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        if (r <= l || b <= t)
            return {};
        return { l, t, r - l, b - t };
    }
    CoordRect Union(const CoordRect& o) const
    {
        // An empty side is skipped so that its position cannot stretch the result.
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        Coord l = std::min(left, o.left), t = std::min(top, o.top);
        Coord r = std::max(Right(), o.Right()), b = std::max(Bottom(), o.Bottom());
        return { l, t, r - l, b - t };
    }
    friend bool operator==(const CoordRect&, const CoordRect&) = default;
};

}
