#pragma once

#include "DesignSurface/BrowseLayoutObjectBehavior.h"

// A portal in browse mode: a press on a row outside its objects makes the
// whole row the active object.
class BrowsePortalLayoutObjectBehavior : public BrowseLayoutObjectBehavior {
public:
    using BrowseLayoutObjectBehavior::BrowseLayoutObjectBehavior;

    // Enters the row last pressed, else the active object's row of this portal.
    bool BecomeActive(const IEvent* event) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent*) override {}
    bool HandleDrag(const Vireo::CoordPoint&, const Vireo::CoordPoint&, uint64_t) override { return true; }
};
