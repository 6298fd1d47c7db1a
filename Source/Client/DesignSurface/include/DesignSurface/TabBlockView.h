#pragma once

#include "DesignSurface/CSSBlockView.h"

// The block of one tab of a tab panel: its box drawn plainly on its own
// style, over the outline the panel's self block draws.
class TabBlockView : public CSSBlockView {
public:
    void DoRender(IGraphics& graphics) override;
    std::string DebugStr() const override { return "TabBlockView"; }

protected:
    ~TabBlockView() override = default;
};
