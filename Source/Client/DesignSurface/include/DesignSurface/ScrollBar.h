#pragma once

#include "Lattice/CVScrollBar.h"
#include "Lattice/IViewScroller.h"
#include "Lattice/igColor.h"

namespace Vireo {
class TNWindowModel;
}
class LayoutObjectView;

// The program's scroll bar: arrows at both ends in the legacy style, a
// thumb no shorter than a minimum, no clicks or scrolling in layout mode,
// presses on an inactive owner handed to the owner.
class ScrollBar : public CVScrollBar, public IViewScroller {
public:
    explicit ScrollBar(Vireo::TNWindowModel* window) : m_window(window) {}

    void Init() override;
    void CalcThumbPartRects() override;
    void CalcAllPartRects(const Vireo::CoordRect& bounds) override;
    void DrawPart(IGraphics& graphics, int32_t part, const Vireo::CoordRect& rect) override;

    ScrollerStyle GetScrollerStyle() const override { return m_style; }
    void SetScrollerStyle(ScrollerStyle style) override;
    virtual bool ShouldDrawThumbInFullProportion() const { return true; }
    virtual bool ShouldDrawArrows() const { return m_style == kScrollerStyleLegacy; }
    virtual bool ShouldHandleMouseClicks() const;
    virtual bool IsEnabled() const;
    double GetValue() const override { return GetProportionalValue(); }
    void SetValue(double value) override { SetProportionalValue(value); }
    double GetKnobProportion() const override { return GetProportionalView(); }
    void SetKnobProportion(double proportion) override;
    Vireo::Coord GetPreferredScrollerSize() const override { return GetPlatformPreferredScrollerSize(); }
    IView* GetView() override { return this; }
    const IView* GetView() const override { return this; }

    // The proportion that keeps the thumb at least the minimum long on a
    // bar of the length.
    static double SnapKnobProportion(double proportion, Vireo::Coord minimum, Vireo::Coord length);
    Vireo::Coord GetMinimumThumbLength() const { return m_minimumThumb; }
    void SetMinimumThumbLength(Vireo::Coord length) { m_minimumThumb = length; }
    bool WasPassedOn() const { return m_passedOn; }
    Vireo::TNWindowModel* GetWindow() const { return m_window; }

    bool HitTest(const Vireo::CoordPoint& point) const override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    std::string DebugStr() const override { return "ScrollBar"; }

protected:
    ~ScrollBar() override = default;
    // The plain look: the part's drawing in the given colours.
    void DrawPlainPart(IGraphics& graphics, int32_t part, const Vireo::CoordRect& rect, const igColor& fill,
        const igColor& line, double lineWidth);
    bool IsInsideVisibleBounds(const Vireo::CoordPoint& point) const;
    // The arrow of an arrow part: a triangle pointing up, turned by the angle.
    static void DrawArrowGlyph(IGraphics& graphics, const Vireo::CoordRect& rect, double angle);
    double ArrowAngle(int32_t part) const;
    void SetOwnerIsPortal(bool portal) { m_ownerIsPortal = portal; }
    bool OwnerIsPortal() const { return m_ownerIsPortal; }
    // The layout-object view the bar belongs to, through its parents.
    LayoutObjectView* GetOwningLayoutObjectView() const;

private:
    Vireo::TNWindowModel* m_window;
    ScrollerStyle m_style = kScrollerStyleLegacy;
    bool m_passedOn = false;
    Vireo::Coord m_minimumThumb = 0;
    bool m_ownerIsPortal = false;
};
