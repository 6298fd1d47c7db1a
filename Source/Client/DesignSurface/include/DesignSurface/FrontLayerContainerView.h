#pragma once

#include "Lattice/BaseBackedView.h"

// The parent of layout mode's editing layers over the layout's objects.
// It never takes the mouse itself: presses on its empty areas reach the
// layout below, while its layers' own views still take theirs.
class FrontLayerContainerView : public BaseBackedView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    bool WantsNativeView() const override { return true; }
    std::string DebugStr() const override { return "FrontLayerContainerView"; }

protected:
    ~FrontLayerContainerView() override = default;
};
