#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"

class IExplicitLayoutWidthViewDelegate;

// The translucent area beyond a layout's explicit width; the user drags
// its left edge to change the width.
class ExplicitLayoutWidthView : public BaseBackedView {
public:
    static const igColor kGrayFill;
    static const igColor kLayoutEdgeColor;
    static constexpr double kEdgeWidth = 4.0;

    ExplicitLayoutWidthView() = default;

    void Init(IExplicitLayoutWidthViewDelegate* delegate) { m_delegate = delegate; }
    bool IsDragging() const { return m_dragging; }
    bool EdgeWasHit(const Vireo::CoordPoint& point) const;

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint& point) const override { return EdgeWasHit(point); }
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    std::string DebugStr() const override { return "ExplicitLayoutWidthView"; }

protected:
    ~ExplicitLayoutWidthView() override = default;

private:
    IExplicitLayoutWidthViewDelegate* m_delegate = nullptr;
    bool m_dragging = false;
    // Where the pointer was at the last step, in the root view's coordinates.
    Vireo::CoordPoint m_lastRootLocation;
};
