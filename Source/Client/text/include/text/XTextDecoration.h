/*
 * Declares the abstract interface for drawing a decoration relative to a text origin.
 */
#pragma once

#include "Plinth/CoordGeometry.h"

class IGraphics;

class XTextDecoration {
public:
    virtual void Render(IGraphics* g, const Vireo::CoordPoint& origin, const Vireo::CoordPoint& adjust, bool downscaled) = 0;
    virtual ~XTextDecoration() = default;
};
