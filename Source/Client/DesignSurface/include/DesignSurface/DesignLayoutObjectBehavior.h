#pragma once

#include "DesignSurface/LayoutObjectBehavior.h"

class ILayoutObjectViewDelegate;

// The behaviour of objects in layout mode: clicks and drags become
// selection and move requests of the layout's selection manager, the view's
// delegate. Every repetition of a field acts through its first repetition.
class DesignLayoutObjectBehavior : public LayoutObjectBehavior {
public:
    // The layout-mode tools the behaviour tests.
    enum Tool : int32_t { kPointerTool = 1, kTextTool = 2, kFormatPainterTool = 11 };

    DesignLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window, const Vireo::LayoutObject& object);

    bool IsDesignBehavior() const override { return true; }
    State GetState() const override;
    bool IgnoreMouseClick(const Vireo::CoordPoint& point) const override;
    bool IgnoreMouseHover(const Vireo::CoordPoint&) const override { return false; }
    bool CanAcceptEvent(const IEvent* event) const override;
    bool ShouldDragScroll() const override { return true; }

    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent*) override {}
    void OnMouseLeave(const IMouseLeaveEvent*) override {}
    bool HandleSystemDrag(LayoutObjectView& view, const IMouseDragEvent* event) override;

    int32_t GetLabelingState() const { return m_labelingState; }
    void SetLabelingState(int32_t state) { m_labelingState = state; }
    bool IsDragSuppressed() const { return m_dragSuppressed; }
    // The drag that follows a press moves nothing.
    void SuppressDrag() { m_dragSuppressed = true; }
    const Vireo::CoordRect& GetCachedSelectionFrame() const { return m_selectionFrame; }
    void SetCachedSelectionFrame(const Vireo::CoordRect& r) { m_selectionFrame = r; }
    void ClearCachedSelectionFrame() { m_selectionFrame = {}; }

    // The view that all repetitions of the object act through.
    virtual LayoutObjectView* GetEventTargetView() const;

    // The current layout-mode tool; the program sets where it keeps it.
    static std::function<int32_t(Vireo::TNWindowModel&)> sCurrentTool;
    static int32_t GetCurrentTool(Vireo::TNWindowModel& window);

private:
    Vireo::CoordPoint ToLayoutView(const LayoutObjectView& view, const Vireo::CoordPoint& p) const;
    ILayoutObjectViewDelegate* TargetDelegate(LayoutObjectView*& target) const;

    bool m_dragSuppressed = false;
    Vireo::CoordRect m_selectionFrame;
    int32_t m_labelingState = 0;
};
