/*
 * Makes a group act through its members: hit tests, intersection tests and the display rectangle
 * are worked out from the child views, and the group draws no content itself. Resizing goes the
 * other way, from the new rectangle into the layout's object store and then out to the views. For
 * sliding, InformSlideMgrOfShrinkability records the group and its children with the manager, and
 * ApplySlideMgrAdjustments later applies the results. Badge views share the child list with the
 * members and are kept behind them in order, so that they end up in front.
 */
#include "DesignSurface/GroupLayoutObjectView.h"

#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/ILayoutObjectBadgeView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/ShapeLayoutObjectView.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;

}

GroupLayoutObjectView::GroupLayoutObjectView() { SetDoesDrawContent(false); }

GroupLayoutObjectView::~GroupLayoutObjectView() = default;

bool GroupLayoutObjectView::IsButtonGroup() const
{
    const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(GetLayoutObject());
    return group && group->IsButton();
}

// Counts members in the object store, not among the views, so the answer does not depend on child
// views having been created. A nested group holding one line does not qualify, because the only
// member is then a group.
bool GroupLayoutObjectView::IsGroupWithSingleLine() const
{
    const LO* object = GetLayoutObject();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!object || !behavior || !behavior->GetWindow().GetLayout())
        return false;
    const Vireo::LayoutObjectStore* store = &behavior->GetWindow().GetLayout()->GetObjectStore();
    const auto members = store->GetChildren(object->GetKey());
    const LO* only = members.size() == 1 ? store->GetObject(members.front()) : nullptr;
    return only && only->GetKind() == LO::kLine;
}

// Can return null even for a single-line group, when no line view exists below it yet.
ShapeLayoutObjectView* GroupLayoutObjectView::GetSingleLineInGroup() const
{
    if (!IsGroupWithSingleLine())
        return nullptr;
    ShapeLayoutObjectView* line = nullptr;
    IView::TraverseViewAndDescendants(const_cast<GroupLayoutObjectView*>(this), [&](IView* v) {
        // The traversal is not stopped at a match, so the test on line keeps the first one found.
        if (auto* shape = dynamic_cast<ShapeLayoutObjectView*>(v); shape && !line && shape->IsLine())
            line = shape;
    });
    return line;
}

// The search starts at the view itself and passes over groups that are not buttons, so a plain
// group nested in a button group still leads to the button.
GroupLayoutObjectView* GroupLayoutObjectView::GetOwningGroupButtonView(IView* view)
{
    for (IView* v = view; v; v = v->GetParent())
        if (auto* group = dynamic_cast<GroupLayoutObjectView*>(v); group && group->IsButtonGroup())
            return group;
    return nullptr;
}

// Space between members does not hit the group, even inside its bounds. The point is converted to
// each member's coordinates before asking it.
bool GroupLayoutObjectView::HitTest(const Vireo::CoordPoint& point) const
{
    for (const auto& child : GetChildren()) {
        auto* member = dynamic_cast<LayoutObjectView*>(child.get());
        if (member && member->IsVisible() && member->HitTest(ConvertPointToView(point, member)))
            return true;
    }
    return false;
}

bool GroupLayoutObjectView::DoesIntersect(const Vireo::CoordRect& rect) const
{
    for (const auto& child : GetChildren()) {
        auto* member = dynamic_cast<LayoutObjectView*>(child.get());
        if (!member || !member->IsVisible())
            continue;
        const Vireo::CoordRect inMember = ConvertRectToView(rect, member);
        const auto* group = dynamic_cast<GroupLayoutObjectView*>(member);
        // A nested group is asked in turn, since its bounds also cover the gaps between its
        // members; other members are tested by their bounds.
        if (group ? group->DoesIntersect(inMember) : !inMember.Intersect(member->GetBounds()).IsEmpty())
            return true;
    }
    return false;
}

Vireo::CoordRect GroupLayoutObjectView::GetDisplayRect() const
{
    if (!GetLayoutObject())
        return LayoutObjectView::GetDisplayRect();
    Vireo::CoordRect rect;
    for (const auto& child : GetChildren())
        if (auto* member = dynamic_cast<LayoutObjectView*>(child.get())) {
            const Vireo::CoordRect r = member->ConvertRectToView(member->GetDisplayRect(), this);
            // An empty rectangle is replaced, not united, so the default one at the origin does
            // not stretch the result. Hidden members count here, unlike in HitTest.
            rect = rect.IsEmpty() ? r : rect.Union(r);
        }
    return rect;
}

void GroupLayoutObjectView::ResizeView(const Vireo::CoordRect& rect, bool skip)
{
    const LO* object = GetLayoutObject();
    LayoutObjectBehavior* behavior = GetBehavior();
    if (!object || skip || !behavior || !behavior->GetWindow().GetLayout())
        return;
    Vireo::LayoutObjectStore& store = behavior->GetWindow().GetLayout()->GetObjectStore();
    // Edges are rounded one by one, in the order top, left, bottom, right. A top of 10.4 with a
    // height of 20.2 stores 10 and 31, a height of 21.
    store.SetBounds(object->GetKey(), { int16_t(std::lround(rect.top)), int16_t(std::lround(rect.left)),
        int16_t(std::lround(rect.Bottom())), int16_t(std::lround(rect.Right())) });
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(behavior))
        design->ClearCachedSelectionFrame();
    // Comes after the store has the new bounds and the cached selection frame is dropped, so that
    // neither is stale when the frames are refreshed.
    UpdateFrame();
    // Texts, button labels and popover-button labels wrap to their new room.
    IView::TraverseViewAndDescendants(this, [this](IView* v) {
        auto* member = dynamic_cast<LayoutObjectView*>(v);
        const LO* o = member && member != this ? member->GetLayoutObject() : nullptr;
        if (!o || (o->GetKind() != LO::kText && o->GetKind() != LO::kButton && o->GetKind() != LO::kPopoverButton))
            return;
        member->UpdateFrame();
        member->LayoutComponentsIfNeeded(true);
        member->NeedsDisplay();
    });
    NeedsDisplay();
}

// Adds the badges of enclosing groups as long as their badge corners coincide. With 2 badges here
// and 1 on an outer group at the same corner the count is 3; the first outer group with a
// different corner ends the sum.
int32_t GroupLayoutObjectView::GetCornerBadgeCount() const
{
    int32_t count = 0;
    for (const auto& child : GetChildren())
        if (auto* badges = dynamic_cast<ILayoutObjectBadgeView*>(child.get()))
            count += badges->GetCornerBadgeCount();
    auto* outer = static_cast<const GroupLayoutObjectView*>(
        GetAncestorView([](IView* v) { return dynamic_cast<GroupLayoutObjectView*>(v) != nullptr; }));
    if (outer && ConvertPointToView(GetLayoutBadgeCorner(), outer) == outer->GetLayoutBadgeCorner())
        count += outer->GetCornerBadgeCount();
    return count;
}

void GroupLayoutObjectView::BringBadgeViewToFront()
{
    // Collected first, because adding a child again can reorder the list being walked. The badges
    // keep their order among themselves.
    std::vector<IView*> badges;
    for (const auto& c : GetChildren())
        if (dynamic_cast<ILayoutObjectBadgeView*>(c.get()))
            badges.push_back(c.get());
    for (IView* badge : badges)
        LayoutObjectView::AddChild(badge);
}

bool GroupLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    return GetBehavior() && !IsLayoutMode() && IsButtonGroup();
}

void GroupLayoutObjectView::AddChild(IView* child)
{
    LayoutObjectView::AddChild(child);
    // Goes on only if the base class really took the child.
    if (!child || child->GetParent() != this)
        return;
    child->SetClippedByParent(false);
    // A newly added member would otherwise lie over the badges. A badge is already last when
    // added, so it needs no reordering.
    if (!dynamic_cast<ILayoutObjectBadgeView*>(child))
        BringBadgeViewToFront();
}

void GroupLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    LO* object = const_cast<LO*>(GetLayoutObject());
    if (!object)
        return;
    // The members slide inside the group as far as the group lets them.
    const uint32_t flags = object->GetFlags();
    // The flags are changed on the layout object itself, so each path out from here has to reach
    // the restore below. ApplySlideMgrAdjustments reads the same two bits to decide whether the
    // group itself slides.
    object->SetFlags(flags | LO::kSlideLeft | LO::kSlideUp);
    RememberShrinkageCommon(manager, false);
    CreateChildLayoutObjectViewsIfNeeded(true);
    manager.RecordCreateChildrenCmd(*object, true);
    CalculateShrinkageOfChildLayoutObjectsForPrinting(manager);
    object->SetFlags(flags);
}

void GroupLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const LO* object = GetLayoutObject();
    // Either bit is enough for the group to slide; its members are adjusted in both cases.
    if (object && (object->GetFlags() & (LO::kSlideLeft | LO::kSlideUp)))
        ApplySlidingCommon(manager);
    ApplySlidingShrinkingAndHidingToChildLayoutObjectsForPrinting(manager);
}

std::string GroupLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Group: " + std::to_string(GetViewID());
}

void GroupLayoutObjectView::Automation_Invoke()
{
    LayoutObjectBehavior* behavior = GetBehavior();
    const LO* object = GetLayoutObject();
    if (!behavior || !object || !IsButtonGroup() || IsLocked())
        return;
    // The press is tested as a click at the group's centre: a left of 10 and a width of 40 give an
    // x of 30.
    const Vireo::CoordRect b = GetBounds();
    if (behavior->IgnoreMouseClick({ b.left + b.width / 2, b.top + b.height / 2 }))
        return;
    if (IActiveObjectView* active = behavior->GetActiveObjectView())
        active->DoButtonPress(*object);
    // Posted even when there is no active object view to take the press, but not after the early
    // returns above.
    ViewSystem::PostAutomationNotification(*this, 3);
}

std::string GroupLayoutObjectView::DebugStr() const { return "GroupLayoutObjectView " + LayoutObjectView::DebugStr(); }
