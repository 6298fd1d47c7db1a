#pragma once

#include "Lattice/IView.h"

#include <cmath>

// How much larger than its own units a view is drawn on the root view.
inline double ViewZoom(const IView& view)
{
    const Vireo::Coord3x3Matrix m = view.GetLocalToRootMatrix();
    const double s = std::hypot(m.a, m.b);
    return s > 0 ? s : 1.0;
}
