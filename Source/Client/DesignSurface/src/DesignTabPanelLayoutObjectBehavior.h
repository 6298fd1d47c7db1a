#pragma once

#include "DesignSurface/DesignLayoutObjectBehavior.h"

// A tab panel in layout mode: the front panel's tab is drawn checked
// unless the panel is selected.
class DesignTabPanelLayoutObjectBehavior : public DesignLayoutObjectBehavior {
public:
    using DesignLayoutObjectBehavior::DesignLayoutObjectBehavior;

    State GetState() const override;
};
