#pragma once

#include "Plinth/CoordGeometry.h"

#include <cmath>

namespace Vireo {

struct CoordSize {
    Coord width = 0;
    Coord height = 0;
    friend bool operator==(const CoordSize&, const CoordSize&) = default;
};

// An affine matrix: first row a c e, second row b d f; points are columns.
struct Coord3x3Matrix {
    Coord a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Coord3x3Matrix Translation(Coord tx, Coord ty) { return { 1, 0, 0, 1, tx, ty }; }
    static Coord3x3Matrix Scaling(Coord sx, Coord sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static Coord3x3Matrix Rotation(Coord radians)
    {
        Coord cs = std::cos(radians), sn = std::sin(radians);
        return { cs, sn, -sn, cs, 0, 0 };
    }

    // this × o: o is applied to a point first.
    Coord3x3Matrix operator*(const Coord3x3Matrix& o) const
    {
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.e + c * o.f + e, b * o.e + d * o.f + f };
    }
    CoordPoint Apply(CoordPoint p) const { return { a * p.x + c * p.y + e, b * p.x + d * p.y + f }; }
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    friend bool operator==(const Coord3x3Matrix&, const Coord3x3Matrix&) = default;
};

}
