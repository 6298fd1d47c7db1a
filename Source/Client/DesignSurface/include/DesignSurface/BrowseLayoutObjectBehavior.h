#pragma once

#include "DesignSurface/LayoutObjectBehavior.h"

// The behaviour of objects in browse, find and preview: the look follows
// the pointer (hover, press), clicks pass on to the enclosing views, and
// the object's hide condition decides its visibility.
class BrowseLayoutObjectBehavior : public LayoutObjectBehavior {
public:
    using LayoutObjectBehavior::LayoutObjectBehavior;

    bool IgnoreMouseClick(const Vireo::CoordPoint& point) const override;
    bool IgnoreMouseHover(const Vireo::CoordPoint&) const override { return false; }
    bool CanAcceptEvent(const IEvent*) const override { return true; }
    bool BecomeActive(const IEvent* event) override;

    bool ShouldDrawActiveBorders(bool fieldFrames) const override;
    bool ShouldDrawBordersAndBackground(Component component) const override;
    bool ShouldDrawOuterShadow(Component component) const override;

    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) override;
    void OnMouseDragBegin(const IMouseDragEvent*) override {}
    void OnMouseDragEnd(const IMouseDragEvent*) override {}
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint& point) const override;
    void OnEndMouseTracking() override;
    bool HandleSystemDrag(LayoutObjectView&, const IMouseDragEvent*) override { return false; }
    bool IsVisible(bool evaluate) const override;
    // The object's hide condition, evaluated on the row's record.
    bool IsHiddenByCondition(const Vireo::LayoutObject& object, uint64_t row) const;
};
