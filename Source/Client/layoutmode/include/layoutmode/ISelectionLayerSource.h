#pragma once

#include "Plinth/CoordGeometry.h"

// What the selection layer shows of a gradient being edited.
class ISelectionLayerSource {
public:
    virtual ~ISelectionLayerSource() = default;
    virtual bool ShouldShowGradientAngleKnobView() const = 0;
    // The start (round) or end handle's rectangle, in the layer's coordinates.
    virtual Vireo::CoordRect GetGradientAngleKnob(bool round) const = 0;
};
