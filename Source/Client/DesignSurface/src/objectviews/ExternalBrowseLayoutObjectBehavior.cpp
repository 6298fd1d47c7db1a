/*
 * Handles mouse, hover, focus and drag-out in browse mode for objects with external content, such
 * as web viewers, charts and web containers. A press has to pass the checks for interactivity,
 * running scripts and records, and then BecomeActive, before it shows as pressed or opens a
 * context menu. Web content can hold a press back, and this class drops that press when the mouse
 * is released outside or a drag begins. Dragging content out goes through one handler shared by
 * all instances.
 */
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/NovaWebViewerView.h"

#include "DesignSurface/ChartFocusRingView.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

constexpr int32_t kErrorNoRecords = 2007;

// Created on first use and empty until SetDragOutHandler fills it. While it is empty,
// OnMouseDragBegin starts no drag.
ExternalBrowseLayoutObjectBehavior::DragOutHandler& InstalledDragOut()
{
    static ExternalBrowseLayoutObjectBehavior::DragOutHandler handler;
    return handler;
}

}

void ExternalBrowseLayoutObjectBehavior::SetDragOutHandler(DragOutHandler handler)
{
    InstalledDragOut() = std::move(handler);
}

ExternalBrowseLayoutObjectBehavior::ExternalBrowseLayoutObjectBehavior(LayoutObjectView& view,
    Vireo::TNWindowModel& window, const Vireo::LayoutObject& object, int16_t repetition)
    : BrowseLayoutObjectBehavior(view, window, object), m_repetition(repetition)
{
}

ExternalLayoutObjectView* ExternalBrowseLayoutObjectBehavior::GetView() const
{
    return dynamic_cast<ExternalLayoutObjectView*>(GetLayoutObjectView());
}

const Vireo::FieldLayoutObject* ExternalBrowseLayoutObjectBehavior::GetFieldLayoutObject() const
{
    return dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
}

// With a first repetition of 1, the behavior for repetition 1 is primary and the one for 2 is not.
// An object that is not a field counts as primary.
bool ExternalBrowseLayoutObjectBehavior::IsPrimaryRepetition() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    return !field || m_repetition == field->GetFirstRepetition();
}

// Just a web viewer can be switched off here, by the field flag that forbids entry in browse mode.
// Other types, and objects without a field, are interactive.
bool ExternalBrowseLayoutObjectBehavior::IsInteractive() const
{
    const ExternalLayoutObjectView* view = GetView();
    if (!view || view->GetType() != ExternalLayoutObjectView::kWebViewer)
        return true;
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    return !field || !(field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse);
}

// A web container reacts to hover if it has records or if its field is global, since a global
// field has a value without any record. Other types always react.
bool ExternalBrowseLayoutObjectBehavior::AllowHoverState() const
{
    const ExternalLayoutObjectView* view = GetView();
    if (!view || !view->IsWebContainer())
        return true;
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    Vireo::DBFieldDefinition def;
    const bool global = field && FieldLayoutObjectBehavior::GetFieldDefinition(GetWindow(), *field, def)
        && (def.options & Vireo::DBFieldDefinition::kGlobal);
    return global || HasRecords();
}

// In classic themes a chart shows its focus with an extra ring view. The m_focusRing tests keep it
// to one ring when the state is set twice, and the base class gets the state in every case.
void ExternalBrowseLayoutObjectBehavior::SetState(State state, bool on, LayoutObjectView* view)
{
    const ExternalLayoutObjectView* external = GetView();
    const auto& layout = GetWindow().GetLayout();
    if (state == Vireo::TNStyle::kFocus && layout && layout->GetTheme().IsClassic() && external
        && external->GetType() == ExternalLayoutObjectView::kChart) {
        LayoutObjectView* target = view ? view : GetLayoutObjectView();
        if (on && !m_focusRing && target)
            AddFocusRingView(*target);
        else if (!on && m_focusRing) {
            // The ring has to leave its parent before the pointer to it is cleared, or it would
            // stay on screen with nothing left to remove it by.
            m_focusRing->RemoveFromParent();
            m_focusRing = nullptr;
        }
    }
    BrowseLayoutObjectBehavior::SetState(state, on, view);
}

// Takes the frame of the border component, or the view's whole bounds if there is none. The
// geometry notice is sent by hand once so that the ring starts out in step with the view.
void ExternalBrowseLayoutObjectBehavior::AddFocusRingView(LayoutObjectView& view)
{
    auto ring = Vireo::MakeRefCounted<ChartFocusRingView>();
    CSSBlockView* border = view.GetBorderComponent();
    ring->SetFrame(border ? border->GetFrame() : view.GetBounds());
    ring->OnObservedViewGeometryChange(view);
    view.AddChild(ring.get());
    m_focusRing = ring.get();
}

ChartFocusRingView* ExternalBrowseLayoutObjectBehavior::GetFocusRing() const { return m_focusRing.get(); }

// Without a layout object the call is ignored. The view is told after the base class has finished
// and is fetched afresh at that point.
void ExternalBrowseLayoutObjectBehavior::ResignActive(const IEvent* event)
{
    if (!GetLayoutObject())
        return;
    BrowseLayoutObjectBehavior::ResignActive(event);
    if (LayoutObjectView* view = GetLayoutObjectView())
        view->OnResignActive();
}

void ExternalBrowseLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event || !IsInteractive())
        return;
    // Nothing takes a press while a script runs, waits in a dialog or is paused by a trigger.
    const Vireo::ScriptRuntimeBase* runtime = GetWindow().GetSession().GetScriptRuntime();
    if (runtime && (runtime->IsScriptRunning() || runtime->IsDialogMode() || runtime->IsTriggerAutoPaused()))
        return;
    const ExternalLayoutObjectView* view = GetView();
    // For a web container AllowHoverState is true when the field is global, so the error is
    // reported just for a field that is not global and has no records.
    if (view && view->IsWebContainer() && !HasRecords() && !AllowHoverState()) {
        ReportError(GetWindow(), kErrorNoRecords);
        return;
    }
    if (event->button != 0 && event->button != 1)
        return;
    // Entering can rebuild the tree; the view lives to the end.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(GetLayoutObjectView());
    // If the object cannot become active, the press leaves no pressed state and opens no menu.
    if (!BecomeActive(event))
        return;
    if (event->button == 0) {
        SetState(Vireo::TNStyle::kPressed, true);
        return;
    }
    // Reached for button 1. A field closed to entry in browse mode gets no context menu, though
    // the object has already become active.
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (field && (field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse))
        return;
    // A page that showed the container's own menu for this click has had its menu.
    if (auto* web = view ? dynamic_cast<NovaWebViewerView*>(view->GetContentView()) : nullptr; web && web->ContextMenuHandled())
        return;
    const LayoutView* layoutView = GetLayoutView();
    // The menu takes its position in layout view coordinates; without a layout view the event's
    // own location is used.
    const Vireo::CoordPoint at = layoutView ? keep->ConvertPointToView(event->location, layoutView) : event->location;
    GetWindow().DoContextMenu(at, int16_t(Vireo::LayoutPart::kBody), -1);
}

void ExternalBrowseLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    const ExternalLayoutObjectView* view = GetView();
    // Released outside, the press kept for the page is no click.
    if (event && view) {
        // The right and bottom edges lie outside: with bounds from 0 to 100, x = 99 is still a
        // click and x = 100 is not. This runs before the interactivity check, so the held press is
        // dropped in either case.
        const Vireo::CoordRect bounds = view->GetBounds();
        const Vireo::CoordPoint& at = event->location;
        if (at.x < bounds.left || at.x >= bounds.Right() || at.y < bounds.top || at.y >= bounds.Bottom())
            DropPostponedPress();
    }
    if (IsInteractive() && (!view || !view->IsWebContainer() || HasRecords()))
        SetState(Vireo::TNStyle::kPressed, false);
}

void ExternalBrowseLayoutObjectBehavior::OnMouseEnter(const IMouseEnterEvent* event)
{
    if (IsInteractive() && AllowHoverState())
        BrowseLayoutObjectBehavior::OnMouseEnter(event);
}

// Keeps the hover look in two cases: over the content, and when both coordinates are negative.
// With bounds from 0 to 100 the inner area runs from 1 to 99, so leaving at x = 50, y = 50 is
// ignored, while x = 100, y = 50 ends the hover.
void ExternalBrowseLayoutObjectBehavior::OnMouseLeave(const IMouseLeaveEvent* event)
{
    if (!event || !IsInteractive() || !AllowHoverState())
        return;
    const LayoutObjectView* view = GetLayoutObjectView();
    Vireo::CoordRect inside = view ? view->GetBounds() : Vireo::CoordRect {};
    inside.Inset(1, 1);
    const Vireo::CoordPoint& at = event->location;
    // Leaving the frame for the web content inside it keeps the hover look.
    const bool overContent = at.x >= inside.left && at.x < inside.Right() && at.y >= inside.top && at.y < inside.Bottom();
    if ((at.x < 0 && at.y < 0) || overContent)
        return;
    BrowseLayoutObjectBehavior::OnMouseLeave(event);
}

// Does nothing unless the content is a web viewer, so callers need not check the type.
void ExternalBrowseLayoutObjectBehavior::DropPostponedPress()
{
    ExternalLayoutObjectView* view = GetView();
    if (auto* web = view ? dynamic_cast<NovaWebViewerView*>(view->GetContentView()) : nullptr)
        web->DropPostponedPress();
}

// An object that belongs to a group button cannot be dragged out. Otherwise web containers, web
// viewers and charts can.
bool ExternalBrowseLayoutObjectBehavior::CanDragContent() const
{
    const ExternalLayoutObjectView* view = GetView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!view || !object || object->GetOwningGroupButton())
        return false;
    if (view->IsWebContainer())
        return true;
    const int32_t type = view->GetType();
    return type == ExternalLayoutObjectView::kWebViewer || type == ExternalLayoutObjectView::kChart;
}

void ExternalBrowseLayoutObjectBehavior::OnMouseDragBegin(const IMouseDragEvent* event)
{
    // A press that became a drag is no click of the page.
    DropPostponedPress();
    ExternalLayoutObjectView* view = GetView();
    ExternalChildView* child = view ? view->GetContentView() : nullptr;
    if (!child || !CanDragContent() || !InstalledDragOut())
        return;
    Vireo::DBData content;
    child->GetContent(content);
    // Content without a binary stream leaves nothing to drag, so the handler is not called.
    if (content.GetBinary().GetStreamCount() == 0)
        return;
    // The drag runs a loop of its own; the view lives to its end.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(view);
    InstalledDragOut()(GetWindow(), *view, content, event);
}
