#pragma once

#include "DesignSurface/NonStandardShapeBoxView.h"

// The self block of a popover: positioned by a transform, its bounds those
// of the popover's containing view. Its objects keep their own places in
// the box, so it takes no padding: the title and contents blocks reach
// from border to border.
class PopoverBlockView : public NonStandardShapeBoxView {
public:
    Coord PaddingTop() const override { return 0; }
    Coord PaddingBottom() const override { return 0; }
    Coord PaddingLeft() const override { return 0; }
    Coord PaddingRight() const override { return 0; }
    std::unique_ptr<CSSBoxRenderer> CreateBoxRenderer(IGraphics* graphics) const override;
    void UpdateViewFrame() override;

protected:
    ~PopoverBlockView() override = default;
};
