#pragma once

#include "DesignSurface/NonStandardShapeBoxView.h"

// The self block of a popover: positioned by a transform, its bounds those
// of the popover's containing view.
class PopoverBlockView : public NonStandardShapeBoxView {
public:
    std::unique_ptr<CSSBoxRenderer> CreateBoxRenderer(IGraphics* graphics) const override;
    void UpdateViewFrame() override;

protected:
    ~PopoverBlockView() override = default;
};
