#pragma once

#include "DesignSurface/BrowseLayoutObjectBehavior.h"
#include "Lattice/IView.h"

#include <vector>

class FocusRingView;
class GroupLayoutObjectView;
class ShadowView;

// A group in browse and find mode. A group with a script acts as one
// button: hover, press and focus reach its members, members without a
// pressed look of their own get a highlight while it is pressed, and a
// release over a member runs the script.
class BrowseGroupLayoutObjectBehavior : public BrowseLayoutObjectBehavior {
public:
    using BrowseLayoutObjectBehavior::BrowseLayoutObjectBehavior;

    void SetState(State state, bool on, LayoutObjectView* view = nullptr) override;
    bool ShouldDrawBordersAndBackground(Component) const override { return false; }
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;

    void AddButtonHighlightView(GroupLayoutObjectView& group);
    void RemoveAllButtonHighlightViews();
    void AddFocusRingView(GroupLayoutObjectView& group);

    std::vector<ShadowView*> GetHighlightViews() const;
    FocusRingView* GetFocusRing() const;
    bool IsEntered() const { return m_entered; }

private:
    bool IsButtonGroup() const;
    // The members' behaviours, in drawing order.
    std::vector<LayoutObjectBehavior*> MemberBehaviors(const LayoutObjectView& group) const;

    IView::weak_ptr<FocusRingView> m_focusRing;
    std::vector<IView::weak_ptr<ShadowView>> m_highlights;
    bool m_entered = false;
};
