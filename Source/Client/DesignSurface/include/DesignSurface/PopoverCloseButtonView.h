/*
 * Ties a small view to one popover by reference, so the popover must outlive its use here.
 */
#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "Lattice/BaseBackedView.h"

class PopoverLayoutObjectView;

// The close button at a popover's top-left corner in layout mode: a
// release inside it dismisses the popover.
class PopoverCloseButtonView : public BaseBackedView, public IEventPriorityView {
public:
    // Across it runs from -5 to 12 (-5 + 17), down from -5 to 13 (-5 + 18), overhanging the corner
    // by 5.
    static constexpr Vireo::CoordRect kFrame { -5, -5, 17, 18 };

    explicit PopoverCloseButtonView(PopoverLayoutObjectView& popover) : m_popover(popover) {}

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // Press and drag do nothing and skip the base handlers.
    void OnMouseDown(const IMouseButtonDownEvent*) override {}
    void OnMouseDrag(const IMouseDragEvent*) override {}
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    std::string DebugStr() const override { return "PopoverCloseButtonView"; }

protected:
    ~PopoverCloseButtonView() override = default;

private:
    PopoverLayoutObjectView& m_popover;
};
