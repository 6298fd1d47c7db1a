/*
 * Gives one repetition of a field its frame, its entry rules and its mouse handling. Geometry and
 * repetition questions go to the shared FieldLayoutObjectBehavior functions together with
 * m_repetition; frames and bounds fall back to the base class when the object is not a field. A
 * press passes through a fixed series of checks before it tries to enter the field, and a refused
 * press or its release can be handed to the parent view.
 */
#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"

#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNWindowModel.h"

namespace FLOB = FieldLayoutObjectBehavior;

BrowseFieldLayoutObjectBehavior::BrowseFieldLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
    const Vireo::LayoutObject& object, int16_t repetition, bool tableViewEmptyObject)
    : BrowseLayoutObjectBehavior(view, window, object), m_repetition(repetition),
      m_tableViewEmptyObject(tableViewEmptyObject)
{
}

const Vireo::FieldLayoutObject* BrowseFieldLayoutObjectBehavior::GetFieldLayoutObject() const
{
    // Null when the object is missing or of another kind, so callers test the result.
    return dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
}

Vireo::CoordRect BrowseFieldLayoutObjectBehavior::GetLayoutObjectFrame() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!field)
        return BrowseLayoutObjectBehavior::GetLayoutObjectFrame();
    const LayoutObjectView* view = GetLayoutObjectView();
    // The view's flag chooses global bounds; without a view they are not used.
    const bool global = view && (view->GetFlags() & LayoutObjectView::kUseGlobalBounds);
    return FLOB::GetFieldLayoutObjectFrame(*this, *field, m_repetition, global, true);
}

Vireo::CoordRect BrowseFieldLayoutObjectBehavior::GetLayoutObjectUnrotatedBounds() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!field)
        return BrowseLayoutObjectBehavior::GetLayoutObjectUnrotatedBounds();
    // Takes the same route as GetLayoutObjectFrame with both switches off, so the view's global
    // bounds flag has no effect here.
    return FLOB::GetFieldLayoutObjectFrame(*this, *field, m_repetition, false, false);
}

void BrowseFieldLayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& rect, bool option)
{
    // The option reaches only the base class; the field route takes no account of it.
    if (const Vireo::FieldLayoutObject* field = GetFieldLayoutObject())
        FLOB::SetFieldLayoutObjectBoundsForViewFrame(*this, *field, rect);
    else
        BrowseLayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(rect, option);
}

bool BrowseFieldLayoutObjectBehavior::IsRepetition() const { return FLOB::IsRepetition(GetFieldLayoutObject()); }
bool BrowseFieldLayoutObjectBehavior::IsHorizontalRepetition() const
{
    return FLOB::IsHorizontalRepetition(GetFieldLayoutObject());
}
bool BrowseFieldLayoutObjectBehavior::IsPrimaryRepetition() const
{
    return FLOB::IsPrimaryRepetition(GetFieldLayoutObject(), m_repetition);
}
bool BrowseFieldLayoutObjectBehavior::IsFinalRepetition() const
{
    return FLOB::IsFinalRepetition(GetFieldLayoutObject(), m_repetition);
}

bool BrowseFieldLayoutObjectBehavior::AllowFieldEntry() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!field || m_tableViewEmptyObject)
        return false;
    // Browse and find modes each have their own flag. A field with only kNoEntryInBrowse refuses
    // entry while browsing but accepts it in a find request. Other modes do not look at the flags.
    switch (GetMode()) {
    case Vireo::DataEntryView::kBrowseMode:
        return !(field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse);
    case Vireo::DataEntryView::kFindMode:
        return !(field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInFind);
    default:
        return true;
    }
}

bool BrowseFieldLayoutObjectBehavior::IsGlobalField() const
{
    Vireo::DBFieldDefinition def;
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    // The definition is read only after the lookup succeeds. A missing field or definition gives
    // false.
    return field && FLOB::GetFieldDefinition(GetWindow(), *field, def) && (def.options & Vireo::DBFieldDefinition::kGlobal);
}

bool BrowseFieldLayoutObjectBehavior::IsNoStorage() const
{
    Vireo::DBFieldDefinition def;
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    // An unknown definition also gives false, so false does not prove that the field is stored.
    return field && FLOB::GetFieldDefinition(GetWindow(), *field, def) && !def.IsStored();
}

bool BrowseFieldLayoutObjectBehavior::BecomeActive(const IEvent* event)
{
    // A null event, meaning activation without user input, skips the entry rules, and so does an
    // object that is already active. A refusal returns before the base class, so it neither sets
    // focus nor reports an error.
    if (!event || IsActiveObject(false) || AllowFieldEntry())
        return BrowseLayoutObjectBehavior::BecomeActive(event);
    return false;
}

void BrowseFieldLayoutObjectBehavior::ResignActive(const IEvent* event)
{
    // The base class resigns first; the text is marked dirty only once that is done.
    BrowseLayoutObjectBehavior::ResignActive(event);
    if (LayoutObjectRenderProxy* proxy = GetOriginalView().GetProxy())
        proxy->SetTextDirty(true);
}

bool BrowseFieldLayoutObjectBehavior::ShouldDrawInnerShadow(Component component) const
{
    return !m_tableViewEmptyObject && ShouldDrawBordersAndBackground(component);
}

void BrowseFieldLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Tested before the record check, so a cell in an empty row responds even when there are no
    // records. Without a handler the click simply ends here.
    if (m_tableViewEmptyObject) {
        if (sEmptyRowClick)
            sEmptyRowClick(*GetLayoutObjectView(), event);
        return;
    }
    if (const Vireo::LayoutObject* object = GetLayoutObject(); object && object->HasFlag(Vireo::LayoutObject::kNewFieldColumn)) {
        // Holds a reference so that the view handed to the callback outlives the call.
        Vireo::RefCountedObjPtr<LayoutObjectView> keep(GetLayoutObjectView());
        if (sEmptyColumnClick)
            sEmptyColumnClick(*keep, event);
        return;
    }
    // A global field can be entered with no records present; other fields report kErrorNoRecords.
    if (!HasRecords() && !IsGlobalField()) {
        ReportError(GetWindow(), kErrorNoRecords);
        return;
    }
    // The entry can rebuild the tree; the view stays alive until the handler ends.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(GetLayoutObjectView());
    if (!BecomeActive(event)) {
        // The press goes on to the parent only when the field does not allow entry. If entry was
        // allowed but failed, it stops here. The parent is read after the attempt, since the view
        // may have left the tree by then.
        if (keep->GetParent() && !AllowFieldEntry())
            IView::PassEventToView(keep->GetParent(), *event);
        return;
    }
    // Button 0 alone shows the pressed state, and only after entry has succeeded.
    if (event->button == 0)
        SetState(Vireo::TNStyle::kPressed, true);
}

void BrowseFieldLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    SetState(Vireo::TNStyle::kPressed, false);
    const Vireo::LayoutObject* object = GetLayoutObject();
    LayoutObjectView* view = GetLayoutObjectView();
    // A field that refuses entry passes its release on just as it passed its press. A member of a
    // button group passes it on too, so that the release can reach the group.
    if (event && view && view->GetParent() && (!AllowFieldEntry() || (object && object->GetOwningGroupButton())))
        IView::PassEventToView(view->GetParent(), *event);
}
