#pragma once

#include "docwindow/AuxRulerViewController.h"

// The area behind the layout, over the whole content beside the gutter.
class BackgroundViewController : public AuxRulerViewController {
public:
    explicit BackgroundViewController(TNDocWindowProxy& window);

    int16_t GetViewPartType() const override { return kNoPart; }
    int GetPocketLocation() const override { return kWhole; }
    // Browse, find and layout mode; not in preview.
    bool ShouldDisplay() const override;
    void PrepareForEmbedding(Vireo::CoordRect& rect) override;
    void DoUpdate() override {}
};
