#pragma once

#include "DesignSurface/LayoutObjectView.h"

// The view of an object that no view class shows: a crossed box in layout
// mode, nothing in the other modes.
class UnsupportedLayoutObjectView : public LayoutObjectView {
public:
    UnsupportedLayoutObjectView() = default;

    CSSBlockView* InstallComponentViews() override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool CanCreateChildLayoutObjectViews() const override { return false; }
    std::string DebugStr() const override { return "UnsupportedLayoutObjectView"; }

protected:
    ~UnsupportedLayoutObjectView() override = default;
};
