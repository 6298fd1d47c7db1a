#pragma once

#include "Lattice/BaseBackedView.h"

#include <cstdint>

class ButtonLayoutObjectView;
class SegmentedBarLayoutObjectView;

// Lies over a button bar's segments in layout mode: it outlines the selected
// segments and decides whether a press goes to the bar or to a segment, and
// when a drag moves a segment to another place. Outside layout mode it is
// never hit and draws nothing.
class SegmentsOverlayView : public BaseBackedView {
public:
    explicit SegmentsOverlayView(SegmentedBarLayoutObjectView& bar) : m_bar(bar) {}

    bool HitTest(const Vireo::CoordPoint& localPoint) const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    std::string DebugStr() const override { return "SegmentsOverlayView"; }

    // The view under a point of the window (root coordinates) inside the
    // bar, with the overlay itself left out.
    IView* ViewUnder(const Vireo::CoordPoint& rootPoint);
    // The segment the view lies in: itself or its nearest segment ancestor.
    static ButtonLayoutObjectView* SegmentOf(IView* view);
    // The segment shows the focus, or is the window's active object.
    static bool HasKeyboardFocus(const ButtonLayoutObjectView& segment);

private:
    SegmentedBarLayoutObjectView& m_bar;
    bool m_hitTesting = true;
    // Of the last press, in milliseconds of the event clock.
    uint32_t m_pressTime = 0;
};
