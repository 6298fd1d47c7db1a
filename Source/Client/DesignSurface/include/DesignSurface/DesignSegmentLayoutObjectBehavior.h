#pragma once

#include "DesignSurface/DesignButtonLayoutObjectBehavior.h"

// A segment of a button bar in layout mode: leaving it tells a selected
// bar that its model changed, so the bar lays its segments out again.
class DesignSegmentLayoutObjectBehavior : public DesignButtonLayoutObjectBehavior {
public:
    using DesignButtonLayoutObjectBehavior::DesignButtonLayoutObjectBehavior;

    // A selected segment shows checked while the inspector edits the
    // checked state.
    State GetState() const override;
    void ResignActive(const IEvent* event) override;
};
