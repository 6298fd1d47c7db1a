/*
 * Supplies the browse behavior that the more specific object behaviors fall back on. Mouse events
 * update the object's state and then travel to the parent view, while BecomeActive asks the active
 * object view to enter the object. The drawing queries decide from mode, row and state whether a
 * field shows its borders, background and shadow. IsVisible combines the non-printing flag with
 * the object's hide condition, evaluated for the view's row.
 */
#include "DesignSurface/BrowseLayoutObjectBehavior.h"

#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

bool BrowseLayoutObjectBehavior::IgnoreMouseClick(const Vireo::CoordPoint& point) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // The active object keeps receiving clicks, even as a member of a button group, because this
    // test comes first.
    if (!object || IsActiveObject(false))
        return false;
    // The group acting as a button takes the click.
    if (object->GetOwningGroupButton())
        return true;
    return IgnoreMouseHover(point);
}

bool BrowseLayoutObjectBehavior::BecomeActive(const IEvent* event)
{
    // Focus is set before entry because GetState() is read for the EnterObject call. It is then
    // corrected from the real outcome, so a refused entry does not leave focus showing.
    SetState(Vireo::TNStyle::kFocus, true);
    // Stays 0 when there is no active object view, and the method then returns true.
    int32_t error = 0;
    if (IActiveObjectView* active = GetActiveObjectView()) {
        const LayoutObjectView* view = GetLayoutObjectView();
        error = active->EnterObject(*GetLayoutObjectView(), event, view ? view->GetPortalRowOffset() : 0,
            GetState());
    }
    ReportError(GetWindow(), error);
    SetState(Vireo::TNStyle::kFocus, IsActiveObject(false));
    return error == 0;
}

bool BrowseLayoutObjectBehavior::ShouldDrawActiveBorders(bool fieldFrames) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || object->GetKind() != Vireo::LayoutObject::kField)
        return false;
    const PartsView* row = GetPartsView();
    if (!row || !row->HasOwnRow() || !HasRecords())
        return false;
    // The kind test above is what makes this static_cast valid.
    const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*object);
    // Find mode consults the find flag; every other mode consults the browse flag.
    const bool modifiable = GetMode() == Vireo::DataEntryView::kFindMode
        ? !(field.GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInFind)
        : !(field.GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse);
    if (fieldFrames && row->GetShowFieldFrames())
        return modifiable;
    return false;
}

bool BrowseLayoutObjectBehavior::ShouldDrawBordersAndBackground(Component component) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || object->GetKind() != Vireo::LayoutObject::kField)
        return true;
    bool outside = false;
    bool iconCase = false;
    if (IsTableView()) {
        outside = IsInPartOutsideOfMainScrollView();
        // In a table view every component but the icon and scrollbar track is drawn at once. Those
        // two go on to the mode and row tests.
        if (component != Vireo::TNStyle::kIcon && component != Vireo::TNStyle::kScrollbarTrack)
            return true;
        iconCase = true;
    }
    const int16_t mode = GetMode();
    if (mode == Vireo::DataEntryView::kPreviewMode || mode == Vireo::DataEntryView::kPrintingMode) {
        const LayoutView* lv = GetLayoutView();
        // In preview and print a field is drawn for a blank form, without a layout view, or when
        // it lies outside the main scroll view. The last case arises only in a table view, since
        // outside is otherwise false.
        return !lv || (lv->GetPrintFlags() & LayoutView::kBlankForm) || outside;
    }
    const PartsView* row = GetPartsView();
    if (!row || !row->HasOwnRow())
        return true;
    // A table icon or scrollbar track needs the current row. In other views a field that is a drop
    // target is drawn on any row too.
    if (iconCase)
        return row->IsCurrentRow();
    return row->IsCurrentRow() || GetState() == Vireo::TNStyle::kDropTarget;
}

bool BrowseLayoutObjectBehavior::ShouldDrawOuterShadow(Component) const
{
    if (!IsTableView() || IsInPartOutsideOfMainScrollView())
        return true;
    // Inside the main scroll view of a table, a normal or hovered object has no outer shadow; a
    // pressed one does.
    const State s = GetState();
    return s != Vireo::TNStyle::kNormal && s != Vireo::TNStyle::kHover;
}

void BrowseLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // Only button 0 shows the pressed state, but the parent receives the event for every button.
    if (event && event->button == 0)
        SetState(Vireo::TNStyle::kPressed, true);
    if (LayoutObjectView* view = GetLayoutObjectView(); view && view->GetParent() && event)
        IView::PassEventToView(view->GetParent(), *event);
}

void BrowseLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    SetState(Vireo::TNStyle::kPressed, false);
    if (LayoutObjectView* view = GetLayoutObjectView(); view && view->GetParent() && event)
        IView::PassEventToView(view->GetParent(), *event);
}

bool BrowseLayoutObjectBehavior::HandleDrag(const Vireo::CoordPoint&, const Vireo::CoordPoint& current, uint64_t)
{
    LayoutObjectView* view = GetLayoutObjectView();
    // Dragging off the view drops the pressed state and dragging back restores it.
    SetState(Vireo::TNStyle::kPressed, view && view->HitTest(current));
    return true;
}

void BrowseLayoutObjectBehavior::OnMouseEnter(const IMouseEnterEvent*)
{
    // Hover starts only in the active document window. Leaving clears it without that test, so it
    // cannot stick if the window stops being active in between.
    if (GetWindow().IsValidActiveDocWindow())
        SetState(Vireo::TNStyle::kHover, true);
}

void BrowseLayoutObjectBehavior::OnMouseLeave(const IMouseLeaveEvent*)
{
    SetState(Vireo::TNStyle::kHover, false);
}

bool BrowseLayoutObjectBehavior::IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const
{
    LayoutObjectView* view = GetLayoutObjectView();
    if (!view)
        return false;
    // A member of a button group lights up with the group.
    if (!view->HasEventPriority(nullptr, { -1, -1 })) {
        const GroupLayoutObjectView* group = GroupLayoutObjectView::GetOwningGroupButtonView(view);
        if (!group || !group->HasEventPriority(nullptr, { -1, -1 }))
            return false;
    }
    return true;
}

void BrowseLayoutObjectBehavior::OnEndMouseTracking()
{
    SetState(Vireo::TNStyle::kPressed, false);
    LayoutObjectBehavior::OnEndMouseTracking();
}

bool BrowseLayoutObjectBehavior::IsVisible(bool) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return true;
    const int16_t mode = GetMode();
    // Checked before the hide condition, so a non-printing object stays out of preview and print
    // even with no condition.
    if (object->HasFlag(Vireo::LayoutObject::kNonPrinting)
        && (mode == Vireo::DataEntryView::kPreviewMode || mode == Vireo::DataEntryView::kPrintingMode))
        return false;
    // Find requests show every object.
    if (object->GetHideCondition().empty() || mode == Vireo::DataEntryView::kFindMode)
        return true;
    const LayoutObjectView* view = GetLayoutObjectView();
    // The condition is evaluated for the view's own row, so the same object can be hidden on one
    // row and shown on another. Without a view the current record is used.
    return !IsHiddenByCondition(*object, view ? view->GetMainRow() : GetWindow().GetCurrentRecordID());
}

bool BrowseLayoutObjectBehavior::IsHiddenByCondition(const Vireo::LayoutObject& object, uint64_t row) const
{
    Vireo::TNWindowModel& window = GetWindow();
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    Vireo::DBCalcFormula formula;
    // A condition that does not parse or evaluate hides nothing.
    if (formula.Parse(object.GetHideCondition(), schema.FindTableAlias(window.GetLayout()->GetTableAliasKey()), schema))
        return false;
    Vireo::DBData value;
    if (formula.Evaluate(user, row, value))
        return false;
    return value.AsBoolean();
}
