#pragma once

#include "Plinth/CoordGeometry.h"

class GradientAngleKnobView;

// Moves a gradient's start or end point as its handle is dragged.
class IGradientAngleKnobViewDelegate {
public:
    virtual ~IGradientAngleKnobViewDelegate() = default;
    // The handle moved by the delta since the last call.
    virtual void DraggingGradientKnob(GradientAngleKnobView& knob, const Vireo::CoordPoint& delta) = 0;
};
