#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"

class IGradientAngleKnobViewDelegate;

// One of the two handles of a gradient's start and end points: round for
// the start, square for the end. Dragging it hands the movement to the
// delegate.
class GradientAngleKnobView : public BaseBackedView {
public:
    static const igColor kGradientAngleKnobViewFill;
    static const igColor kGradientAngleKnobViewStroke;

    GradientAngleKnobView(bool round, IGradientAngleKnobViewDelegate* delegate) : m_delegate(delegate), m_round(round) {}

    bool IsRound() const { return m_round; }
    // While the delegate hears the first movement of a press.
    bool IsFirstDragStep() const { return m_firstStep; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent*) override { m_dragging = false; }
    void OnMouseUp(const IMouseButtonUpEvent*) override { m_dragging = false; }
    void OnMouseMove(const IMouseMoveEvent*) override {}
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent*) override { m_dragging = false; }
    std::string DebugStr() const override { return "GradientAngleKnobView"; }

protected:
    ~GradientAngleKnobView() override = default;

private:
    IGradientAngleKnobViewDelegate* m_delegate;
    bool m_round;
    // Where the last drag event of this press was, in the parent's coordinates.
    Vireo::CoordPoint m_lastDrag;
    bool m_dragging = false;
    bool m_firstStep = false;
};
