#pragma once

#include "Lattice/BaseBackedView.h"

class CSSBlockView;
class IGraphics;

// Clips the content views under it to a block's rounded padding edge. It
// draws nothing itself: the clip it sets while drawing holds for its
// children. Never takes mouse events.
class CSSBlockViewClipView : public BaseBackedView {
public:
    void Init(CSSBlockView* block, IView* content);
    CSSBlockView* GetBlock() const { return m_block.get(); }
    IView* GetContentView() const { return m_content.get(); }
    // Set by a popover over its objects' container: clip whatever the corners.
    void SetAlwaysClip(bool on) { m_alwaysClip = on; }
    bool GetAlwaysClip() const { return m_alwaysClip; }

    // Whether the content needs the padding-edge clip at all: only rounded
    // corners can cut it, and content wholly inside the host's hit area needs none.
    bool WantsNativeClipPath() const;
    // Adds the block's padding-edge path, in this view's coordinates.
    void DrawNativeClipPath(IGraphics& graphics) const;

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "CSSBlockViewClipView"; }

private:
    weak_ptr<CSSBlockView> m_block;
    weak_ptr<IView> m_content;
    bool m_alwaysClip = false;
};
