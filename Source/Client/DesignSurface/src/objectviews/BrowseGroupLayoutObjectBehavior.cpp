/*
 * Lets a group of objects act as a single button. SetState spreads pressed, hover and focus to the
 * members and adds a highlight or a focus ring where their own styles do not show the state. Mouse
 * down sets the pressed state and records in m_entered whether activation succeeded; mouse up
 * performs the button press if it did and the pointer is still over the group, then clears both.
 * Groups that are not buttons leave the mouse to the base class.
 */
#include "DesignSurface/BrowseGroupLayoutObjectBehavior.h"

#include "DesignSurface/FocusRingView.h"
#include "GroupChildWithStateVisitor.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "Lattice/IEvent.h"
#include "Lattice/ShadowView.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

using S = Vireo::TNStyle;

bool IsClickButton(const IMouseEvent* event) { return event && (event->button == 0 || event->button == 1); }

}

bool BrowseGroupLayoutObjectBehavior::IsButtonGroup() const
{
    const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(GetLayoutObject());
    return group && group->IsButton();
}

// Collects direct children only; a nested group passes the state on through its own SetState. The
// pointers are borrowed from the views.
std::vector<LayoutObjectBehavior*> BrowseGroupLayoutObjectBehavior::MemberBehaviors(const LayoutObjectView& group) const
{
    std::vector<LayoutObjectBehavior*> members;
    for (const auto& child : group.GetChildren())
        if (auto* member = dynamic_cast<LayoutObjectView*>(child.get()); member && member->GetBehavior())
            members.push_back(member->GetBehavior());
    return members;
}

void BrowseGroupLayoutObjectBehavior::SetState(State state, bool on, LayoutObjectView* view)
{
    auto* group = dynamic_cast<GroupLayoutObjectView*>(view ? view : GetLayoutObjectView());
    const Vireo::LayoutObject* object = GetLayoutObject();
    const auto& layout = GetWindow().GetLayout();
    // A group nested inside a button group is let through, so a state set on the outer group
    // reaches the inner members as well.
    if (!group || !object || !layout || (!IsButtonGroup() && !object->GetOwningGroupButton())) {
        BrowseLayoutObjectBehavior::SetState(state, on, view);
        return;
    }
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Whether every member of the group has a look of its own for the state.
    auto membersStyle = [&](State s) {
        GroupChildWithStateVisitor visitor(*layout, s);
        // With two of three members styled the result is { false, true }. A group without members
        // gives { true, false }, so it gets no press highlight but does get a focus ring.
        bool all = true, any = false;
        for (Vireo::LayoutObject::Key key : store.GetChildren(object->GetKey()))
            if (const Vireo::LayoutObject* member = store.GetObject(key)) {
                const bool styled = visitor.ShouldIncludeObject(*member);
                all = all && styled;
                any = any || styled;
            }
        return std::pair { all, any };
    };
    if (state == S::kPressed || state == S::kHover) {
        for (LayoutObjectBehavior* member : MemberBehaviors(*group))
            member->SetState(state, on);
        // The highlight appears unless all members have a pressed look, and only if none is up
        // already. Removal does not ask about styles, so a highlight is taken down even if they
        // changed during the press.
        if (state == S::kPressed && on && m_highlights.empty() && !membersStyle(S::kPressed).first)
            AddButtonHighlightView(*group);
        else if (state == S::kPressed && !on && !m_highlights.empty())
            RemoveAllButtonHighlightViews();
    } else if (state == S::kFocus) {
        // Unlike the highlight, the ring is left out as soon as one member has a focus look of its
        // own.
        const bool memberRing = membersStyle(S::kFocus).second;
        for (LayoutObjectBehavior* member : MemberBehaviors(*group))
            member->SetState(state, on);
        if (!memberRing && on && !m_focusRing)
            AddFocusRingView(*group);
        else if (!on && m_focusRing) {
            m_focusRing->RemoveFromParent();
            m_focusRing = {};
        }
    }
    // Reached by every state, so the group itself keeps its state in the base class after the
    // members have been handled.
    BrowseLayoutObjectBehavior::SetState(state, on, view);
}

void BrowseGroupLayoutObjectBehavior::AddButtonHighlightView(GroupLayoutObjectView& group)
{
    auto shadow = Vireo::MakeRefCounted<ShadowView>();
    shadow->Init(group.GetViewID());
    shadow->SetBlurRadius(0);
    // With no blur, this is a flat, half-transparent grey over the group.
    shadow->SetShadowColor({ 0.7f, 0.7f, 0.7f, 0.5f });
    IActiveObjectView* active = GetActiveObjectView();
    // The active object view picks the host first and the group's parent is the fallback. With
    // neither, no highlight is added and the local reference lets the shadow go.
    IView* host = active ? active->GetHostForView(&group) : nullptr;
    if (!host)
        host = group.GetParent();
    if (!host)
        return;
    host->AddChild(shadow.get());
    // The shadow is a child of the host, not of the group, so its frame must be converted to the
    // host's coordinates.
    shadow->SetFrame(group.ConvertRectToView(group.GetBounds(), host));
    m_highlights.emplace_back(shadow.get());
}

void BrowseGroupLayoutObjectBehavior::RemoveAllButtonHighlightViews()
{
    for (const auto& highlight : m_highlights)
        if (ShadowView* view = highlight.get())
            view->RemoveFromParent();
    m_highlights.clear();
    // Comes after the clear, so the list no longer refers to the views when they are flushed.
    ViewSystem::ForceFlushAutoReleasedViews();
}

void BrowseGroupLayoutObjectBehavior::AddFocusRingView(GroupLayoutObjectView& group)
{
    auto ring = Vireo::MakeRefCounted<FocusRingView>();
    // The ring is a child of the group itself, so the group's bounds serve without conversion.
    ring->SetFrame(group.GetBounds());
    group.AddChild(ring.get());
    m_focusRing = ring.get();
}

std::vector<ShadowView*> BrowseGroupLayoutObjectBehavior::GetHighlightViews() const
{
    std::vector<ShadowView*> views;
    for (const auto& highlight : m_highlights)
        if (ShadowView* view = highlight.get())
            views.push_back(view);
    return views;
}

void BrowseGroupLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!IsButtonGroup()) {
        BrowseLayoutObjectBehavior::OnMouseDown(event);
        return;
    }
    // A null event or another mouse button is dropped here, not passed to the base class.
    if (!IsClickButton(event))
        return;
    SetState(S::kPressed, true);
    m_entered = BecomeActive(event);
}

void BrowseGroupLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!IsButtonGroup()) {
        BrowseLayoutObjectBehavior::OnMouseUp(event);
        return;
    }
    if (IsClickButton(event) && m_entered) {
        auto* group = dynamic_cast<GroupLayoutObjectView*>(GetLayoutObjectView());
        const Vireo::LayoutObject* object = GetLayoutObject();
        IActiveObjectView* active = GetActiveObjectView();
        // The pointer must still be over the group, so dragging off before letting go cancels the
        // press.
        if (group && object && active && group->HitTest(event->location))
            active->DoButtonPress(*object);
    }
    // Runs for every release on a button group, so the highlight goes away even when nothing was
    // performed.
    SetState(S::kPressed, false);
    m_entered = false;
}

FocusRingView* BrowseGroupLayoutObjectBehavior::GetFocusRing() const { return m_focusRing.get(); }
