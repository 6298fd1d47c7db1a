#pragma once

#include "Lattice/BaseBackedView.h"

class ISelectionGlowLayerSource;

// The layout-mode layer over the layout that draws a glow around the
// selected object views and one extra highlighted view. Takes no mouse
// events.
class SelectionGlowLayer : public BaseBackedView {
public:
    virtual void Init(ISelectionGlowLayerSource* source);
    virtual void SetViewToBeHighlighted(IView::ViewID id);
    IView::ViewID GetViewToBeHighlighted() const { return m_highlighted; }
    // Redisplays what the selected views' glows cover, and what they
    // covered at the last update.
    void UpdateGlow();

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "SelectionGlowLayer"; }

private:
    ISelectionGlowLayerSource* m_source = nullptr;
    IView::ViewID m_highlighted = kNullViewID;
    Vireo::CoordRect m_lastGlow {};
};
