#pragma once

#include "DesignSurface/NonStandardShapeBoxView.h"

class ITabPanelGeometry;

// The self block of a tab panel; its host is also its panel geometry.
class TabPanelBlockView : public NonStandardShapeBoxView {
public:
    std::unique_ptr<CSSBoxRenderer> CreateBoxRenderer(IGraphics* graphics) const override;

protected:
    ~TabPanelBlockView() override = default;
};
