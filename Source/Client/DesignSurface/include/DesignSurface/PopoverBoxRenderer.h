#pragma once

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/ICompositeBoxRenderer.h"
#include "DesignSurface/IPopoverGeometry.h"

// Paints a popover's box: a rounded body with an arrow on one edge towards
// the popover's button, the outer style's background and outline, then the
// inner style's inset shadow. The box rect holds body and arrow; the body is
// the rect less the arrow's length on the arrow's edge.
class PopoverBoxRenderer : public CSSBoxRenderer, public ICompositeBoxRenderer {
public:
    PopoverBoxRenderer(IGraphics& g, const RenderStyle& outer, const RenderStyle& inner, const IPopoverGeometry& popover);

    void EmitBorderEdgePath() override { EmitEdgePath(0); }
    void EmitPaddingEdgePath(bool) override { EmitEdgePath(OuterBorderWidth()); }
    Vireo::CoordRect HomogeneousRect(bool includeBorders) const override;
    Vireo::CoordRect GetFillBleedRect() const override { return GetRect(); }
    const RenderStyle& Style() const override;
    igColor GetBorderColor(const BorderValue& value) const override;
    bool IsRounded() const override { return true; }
    void SetInnerBorderColor(const igColor& color) override;

    // The box less the arrow, inset by inset on every side.
    Vireo::CoordRect BodyRect(Vireo::Coord inset) const;
    // The outline of body and arrow, inset by inset.
    void EmitEdgePath(Vireo::Coord inset);

protected:
    void RenderBoxBase() override;
    void RenderBorder() override;

private:
    Vireo::Coord OuterBorderWidth() const;

    const RenderStyle& m_outer;
    const RenderStyle& m_inner;
    const IPopoverGeometry& m_popover;
    int m_activeStyle = 0;
    igColor m_innerBorderColor { 0, 0, 0, 1 };
    bool m_hasInnerBorderColor = false;
};
