#pragma once

#include "Lattice/BaseBackedView.h"

// The keyboard-focus ring over a focused button of the classic theme:
// black, white and a thicker black outline inside the button's bounds. It
// takes no clicks, so they reach the button below it.
class FocusRingView : public BaseBackedView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // The button it rings moved or changed size.
    void OnObservedViewGeometryChange(const IView& observed);
    std::string DebugStr() const override { return "FocusRingView"; }
};
