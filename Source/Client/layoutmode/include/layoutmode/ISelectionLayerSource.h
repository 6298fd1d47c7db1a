#pragma once

#include "layoutmode/SelectionKnob.h"

#include "Plinth/CoordGeometry.h"

#include <cstdint>

// What the selection layer shows: the resize knobs of the selection and
// the handles of a gradient being edited.
class ISelectionLayerSource {
public:
    virtual ~ISelectionLayerSource() = default;
    // Whether there is a selection to show knobs for.
    virtual bool ShowSelectionKnob() = 0;
    // The knob's record, its rectangle in the layer's coordinates.
    virtual SelectionKnob GetSelectionKnobOfHitCode(int32_t code) const = 0;
    virtual bool ShouldShowGradientAngleKnobView() const = 0;
    // The start (round) or end handle's rectangle, in the layer's coordinates.
    virtual Vireo::CoordRect GetGradientAngleKnob(bool round) const = 0;
};
