#pragma once

#include "Plinth/CoordGeometry.h"

class IGraphics;
class IView;

// An object view that draws a selection glow around itself into the glow
// layer, in the layer's coordinates.
class IGlowingView {
public:
    virtual ~IGlowingView() = default;
    virtual void DrawGlow(IGraphics& graphics, const IView& layer) = 0;
    // The area the glow covers, in the view's own coordinates; empty: none.
    virtual Vireo::CoordRect GetGlowInvalRect() const = 0;
};
