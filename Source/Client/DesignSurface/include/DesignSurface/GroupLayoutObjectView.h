#pragma once

#include "DesignSurface/LayoutObjectView.h"

class ShapeLayoutObjectView;

// The view of a group: its children are the views of the grouped objects.
// It draws nothing itself; it hit-tests, hides and prints its members
// together, and a group with a button action takes their clicks first.
class GroupLayoutObjectView : public LayoutObjectView {
public:
    GroupLayoutObjectView();

    bool IsButtonGroup() const;
    // A group of exactly one member that is a line.
    bool IsGroupWithSingleLine() const;
    ShapeLayoutObjectView* GetSingleLineInGroup() const;
    // The innermost group around the view (itself included) that acts as a button; null when none.
    static GroupLayoutObjectView* GetOwningGroupButtonView(IView* view);

    // Only the members are hit, not the room between them; a rectangle
    // meets the group where it meets a member, each in its own coordinates.
    bool HitTest(const Vireo::CoordPoint& point) const override;
    bool DoesIntersect(const Vireo::CoordRect& rect) const;
    // The members' display rectangles together, in the group's coordinates.
    Vireo::CoordRect GetDisplayRect() const override;
    // Layout mode: the group's object takes the rectangle (in the layout's
    // coordinates) and its members' texts are laid out again; nothing with
    // skip set.
    using LayoutObjectView::ResizeView;
    void ResizeView(const Vireo::CoordRect& rect, bool skip);
    // The group's badges, with those of enclosing groups whose badge corner
    // is the same point.
    int32_t GetCornerBadgeCount() const;
    void BringBadgeViewToFront();
    // A button group takes the mouse before its members (not in layout mode).
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    // Members draw beyond the group; layout-mode badges stay in front.
    void AddChild(IView* child) override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;

    bool Automation_IsIgnored() const override { return !IsButtonGroup(); }
    int32_t Automation_GetViewType() const override { return IsButtonGroup() ? 2 : 0; }
    bool Automation_CanClickToFocus() const { return IsButtonGroup(); }
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    bool Automation_CanReceiveKeyboardFocus() const override { return true; }
    // A button group runs its script, as a click would.
    void Automation_Invoke();

    std::string DebugStr() const override;

protected:
    ~GroupLayoutObjectView() override;
};
