#pragma once

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/ICompositeBoxRenderer.h"
#include "DesignSurface/IPopoverGeometry.h"

#include <array>

// Paints a popover's box: a rounded rectangle with an arrow built into the
// edge that faces the popover's button, in two passes: the outer style's
// background and border, then the inner style's border inside it. The arrow
// stands out of the box rect; fills bleed far enough to cover it.
class PopoverBoxRenderer : public CSSBoxRenderer, public ICompositeBoxRenderer {
public:
    PopoverBoxRenderer(IGraphics& g, const RenderStyle& outer, const RenderStyle& inner, const IPopoverGeometry& popover);
    ~PopoverBoxRenderer() override = default;

    void EmitBorderEdgePath() override { EmitEdgePath(false); }
    void EmitPaddingEdgePath(bool) override { EmitEdgePath(true); }
    Vireo::CoordRect HomogeneousRect(bool includeBorders) const override;
    Vireo::CoordRect GetMaxShadowRect(const ShadowData& shadow, const Vireo::CoordRect* rect, bool inset) const override;
    const RenderStyle& Style() const override;
    using CSSBoxRenderer::ClipToEdgeQuadrants;
    void ClipToEdgeQuadrants(int a, int b) override;
    Vireo::CoordRect GetFillBleedRect() const override;
    igColor GetBorderColor(const BorderValue& value) const override;
    bool IsRounded() const override { return true; }
    void SetInnerBorderColor(const igColor& color) override;

    // The rect of the current pass, inside its border when stroke is set.
    Vireo::CoordRect PopoverRect(bool stroke) const;
    Vireo::CoordSize AdjustedRadiiForStroke(Vireo::CoordSize radii, bool top, bool left, bool stroke) const;
    void EmitEdgePath(bool stroke);
    void EmitPopoverPath(const Vireo::CoordRect& rect, Vireo::CoordSize topLeft, Vireo::CoordSize topRight,
        Vireo::CoordSize bottomRight, Vireo::CoordSize bottomLeft);
    int32_t GetPass() const { return m_pass; }

    // The arrow's first point, tip and last point for the rect; all three
    // (0, 0) when the arrow would sit in or beyond a corner, or there is none.
    static std::array<Vireo::CoordPoint, 3> GetArrowPoints(const IPopoverGeometry& popover, const Vireo::CoordRect& rect);
    // Whether the point, in the coordinates of the popover's box, is on the
    // arrow (its edges included).
    static bool PointInArrow(const IPopoverGeometry& popover, const Vireo::CoordPoint& point);

protected:
    void RenderBoxBase() override;
    void RenderBorder() override;

private:
    const RenderStyle* m_inner;
    int32_t m_pass = 0;
    const IPopoverGeometry* m_popover;
    igColor m_innerBorderColor { 0, 0, 0, 1 };
    bool m_innerColorSet = false;
};
