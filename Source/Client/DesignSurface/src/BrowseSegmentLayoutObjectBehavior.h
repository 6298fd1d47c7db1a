#pragma once

#include "BrowseButtonLayoutObjectBehavior.h"

// A segment of a button bar in browse and find mode: a segment that acted
// becomes the checked one of its bar.
class BrowseSegmentLayoutObjectBehavior : public BrowseButtonLayoutObjectBehavior {
public:
    using BrowseButtonLayoutObjectBehavior::BrowseButtonLayoutObjectBehavior;

    Vireo::CoordRect GetLayoutObjectFrame() const override;
    void SetState(State state, bool on, LayoutObjectView* view = nullptr) override;
    void UpdateDisplayState(bool acted) override;
};
