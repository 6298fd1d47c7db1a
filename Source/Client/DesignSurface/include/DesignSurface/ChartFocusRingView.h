#pragma once

#include "Lattice/BaseBackedView.h"

// The focus ring of a chart in the classic theme: four black lines one
// point wide just inside its bounds. It takes no clicks.
class ChartFocusRingView : public BaseBackedView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // The chart moved or changed size: the ring covers it within its borders.
    void OnObservedViewGeometryChange(const IView& observed);
    std::string DebugStr() const override { return "ChartFocusRingView"; }

protected:
    ~ChartFocusRingView() override = default;
};
