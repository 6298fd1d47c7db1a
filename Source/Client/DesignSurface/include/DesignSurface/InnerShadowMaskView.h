#pragma once

#include "Lattice/BaseBackedView.h"

class CSSBlockView;
class RenderStyle;

// The silhouette an inset shadow is cast from: the ring between the largest
// rect the shadow can cover and the block's padding edge, drawn over the
// block's bounds grown by the outset. Lives hidden inside its block.
class InnerShadowMaskView : public BaseBackedView {
public:
    void Init(CSSBlockView* block, int outset);
    // Follows the block's size.
    void UpdateBounds();
    int GetOutset() const { return m_outset; }
    // The style whose padding edge clips the shadow.
    const RenderStyle* GetStyleForClip() const;

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "InnerShadowMaskView"; }

private:
    CSSBlockView* m_block = nullptr;
    int m_outset = 0;
};
