#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class SVGGradient;

// What one drawing of an SVG tree carries down; shapes save and restore it.
struct SVGImageRendererState {
    SVGGradient* gradient = nullptr;
    Vireo::CoordRect boundingBox;
    Vireo::CoordRect viewport;
    Vireo::CoordPoint lastControlPoint;
    Vireo::CoordPoint currentPoint;
    Vireo::CoordPoint subpathStart;
    int32_t fillPaintType = 0;
    bool strokeOn = false;
    bool previousWasCubic = false;
    bool previousWasQuadratic = false;
    bool boundingBoxEmpty = true;
    bool fillOverride = false;
    // Shared by the whole drawing: how many more "use" expansions it may draw.
    int32_t* useBudget = nullptr;
};
