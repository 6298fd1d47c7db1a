#pragma once

#include "Lattice/BaseBackedView.h"

class CSSBlockView;

// Holds a block's outer shadow and lets it show only outside the block's
// padding edge, so that a box that is not opaque does not show its own
// shadow through. Never takes mouse events.
class OuterShadowClipView : public BaseBackedView {
public:
    void Init(CSSBlockView* block);
    CSSBlockView* GetBlock() const { return m_block.get(); }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "OuterShadowClipView"; }

private:
    weak_ptr<CSSBlockView> m_block;
};
