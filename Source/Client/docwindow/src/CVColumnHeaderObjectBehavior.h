#pragma once

#include "DesignSurface/LayoutObjectBehavior.h"

class CVColumnHeaderCellView;
class CVColumnHeaderLayoutObjectView;

// The behaviour of a column title: it takes no clicks or hover of its own
// (the cell does), always shows the normal state and becomes active only
// to edit the title.
class CVColumnHeaderObjectBehavior : public LayoutObjectBehavior {
public:
    CVColumnHeaderObjectBehavior(CVColumnHeaderLayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object);

    void SetCell(CVColumnHeaderCellView* cell) { m_cell = cell; }
    CVColumnHeaderCellView* GetCell() const { return m_cell; }
    // The edited copy when there is one, else the view made with the behaviour.
    CVColumnHeaderLayoutObjectView& GetHeaderObjectView() const;

    Vireo::CoordRect GetLayoutObjectUnrotatedBounds() const override;
    State GetState() const override { return Vireo::TNStyle::kNormal; }
    bool IgnoreMouseClick(const Vireo::CoordPoint&) const override { return true; }
    bool IgnoreMouseHover(const Vireo::CoordPoint&) const override { return true; }
    bool CanAcceptEvent(const IEvent*) const override { return false; }
    bool BecomeActive(const IEvent* event) override;
    void OnMouseDown(const IMouseButtonDownEvent*) override {}
    void OnMouseUp(const IMouseButtonUpEvent*) override {}
    bool HandleDrag(const Vireo::CoordPoint&, const Vireo::CoordPoint&, uint64_t) override { return false; }
    void OnMouseDragBegin(const IMouseDragEvent*) override {}
    void OnMouseDragEnd(const IMouseDragEvent*) override {}
    void OnMouseEnter(const IMouseEnterEvent*) override {}
    void OnMouseLeave(const IMouseLeaveEvent*) override {}
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return false; }
    bool HandleSystemDrag(LayoutObjectView&, const IMouseDragEvent*) override { return false; }
    // The window's active object edits this column's title.
    bool IsActiveObject(bool ignoreRepetition) const override;

private:
    CVColumnHeaderCellView* m_cell = nullptr;
};
