/*
 * Declares a box renderer that treats a tab and its content area as a single shape, drawn once for
 * an outer and once for an inner style. The edge-path overrides route the base class's drawing
 * through EmitEdgePath, so backgrounds, borders and clips can follow the tab's outline.
 */
#pragma once

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/ICompositeBoxRenderer.h"
#include "DesignSurface/ITabPanelGeometry.h"

// Paints a tab panel's box: its tab on top of the content area, the outer
// style's background and outline, then the inner style's inset shadow and
// outline.
class TabBoxRenderer : public CSSBoxRenderer, public ICompositeBoxRenderer {
public:
    TabBoxRenderer(IGraphics& g, const RenderStyle& outer, const RenderStyle& inner, const ITabPanelGeometry& panel);

    void EmitBorderEdgePath() override { EmitEdgePath(false); }
    // The base class's argument is ignored: the padding edge means the inner edge of whichever
    // style is active.
    void EmitPaddingEdgePath(bool) override { EmitEdgePath(true); }
    Vireo::CoordRect HomogeneousRect(bool includeBorders) const override;
    const RenderStyle& Style() const override;
    void ClipToEdgeQuadrants(int a, int b) override;
    igColor GetBorderColor(const BorderValue& value) const override;
    // Reported as rounded even when all radii are 0, since the outline is not a plain rectangle.
    bool IsRounded() const override { return true; }
    void SetInnerBorderColor(const igColor& color) override;

    void EmitEdgePath(bool inner);
    Vireo::CoordRect TabRect(bool inner) const;
    Vireo::CoordRect ContentRect(bool inner) const;
    Vireo::CoordSize ContentTopLeftRadii(bool inner) const;
    Vireo::CoordSize ContentTopRightRadii(bool inner) const;
    void AdjustRadiiForStroke(Vireo::CoordSize& radii, bool inner) const;
    int ActiveStyle() const { return m_activeStyle; }

protected:
    void RenderBoxBase() override;
    void RenderBorder() override;

private:
    void EmitTabPath(Vireo::CoordSize contentTL, Vireo::CoordSize contentTR, const Vireo::CoordRect& tab,
        Vireo::CoordSize tabTL, Vireo::CoordSize tabTR, const Vireo::CoordRect& content, Vireo::CoordSize contentBR,
        Vireo::CoordSize contentBL);
    Vireo::Coord OuterBorderWidth() const;

    // The two styles and the panel are held by reference, so they must outlive the renderer.
    const RenderStyle& m_outer;
    const RenderStyle& m_inner;
    const ITabPanelGeometry& m_panel;
    // 0 during the outer pass and 1 during the inner one.
    int m_activeStyle = 0;
    igColor m_innerBorderColor { 0, 0, 0, 1 };
    // Separates an inner colour that was set from the default above, so black can also be chosen
    // explicitly.
    bool m_hasInnerBorderColor = false;
};
