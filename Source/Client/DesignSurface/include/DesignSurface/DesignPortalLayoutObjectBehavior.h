#pragma once

#include "DesignSurface/DesignLayoutObjectBehavior.h"

// A portal in layout mode: a new frame keeps the row count, and the
// portal takes whole rows of one height.
class DesignPortalLayoutObjectBehavior : public DesignLayoutObjectBehavior {
public:
    using DesignLayoutObjectBehavior::DesignLayoutObjectBehavior;

    void SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& frame, bool option) override;
};
