#pragma once

#include "DesignSurface/CSSBlockViewClipView.h"

// Clips a popover's scrolled objects to the inside of its contents block,
// whatever the block's corners.
class PopoverContentsClipView : public CSSBlockViewClipView {
public:
    PopoverContentsClipView() { SetAlwaysClip(true); }
    std::string DebugStr() const override { return "PopoverContentsClipView"; }

protected:
    ~PopoverContentsClipView() override = default;
};
