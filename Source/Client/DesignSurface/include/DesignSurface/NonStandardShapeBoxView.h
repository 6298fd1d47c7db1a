#pragma once

#include "DesignSurface/CSSBlockView.h"

// A block whose box is not a rounded rectangle: an outer style (the self
// component) and an inner style (the inner border), painted by a renderer of
// its own kind.
class NonStandardShapeBoxView : public CSSBlockView {
public:
    void Init(IBlockHostView* host, const Vireo::CoordRect& frame, IBlockViewDelegate* delegate);

    RenderStyle* InnerStyle();
    const RenderStyle* GetInnerStyle() const;
    const RenderStyle* GetStyleForInnerShadow() const override { return GetInnerStyle(); }

    Coord PaddingTop() const override { return OwnPadding(0); }
    Coord PaddingBottom() const override { return OwnPadding(2); }
    Coord PaddingLeft() const override { return OwnPadding(3); }
    Coord PaddingRight() const override { return OwnPadding(1); }
    Coord BorderTop() const override;
    Coord BorderBottom() const override;
    Coord BorderLeft() const override;
    Coord BorderRight() const override;
    bool IsSymmetric() const override { return false; }

    Vireo::CoordRect GetHomogeneousRect() const;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // Inside the box's own outline, when the block takes events at all.
    bool HitTest(const Vireo::CoordPoint& localPoint) const override;

    // A new renderer for the box, or none without graphics or a style.
    virtual std::unique_ptr<CSSBoxRenderer> CreateBoxRenderer(IGraphics* graphics) const = 0;

protected:
    ~NonStandardShapeBoxView() override = default;

private:
    Coord OwnPadding(int side) const;
    Vireo::CoordRect InnerRect() const;
};
