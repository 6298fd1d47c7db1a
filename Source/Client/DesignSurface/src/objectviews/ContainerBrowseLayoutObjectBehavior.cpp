/*
 * Handles mouse, drag and drop for a container field in browse mode. Presses and hovering pass
 * through the base field behaviour first and then reach the content through the container view.
 * Playing, dragging out and dropping are left to handlers that are installed once and shared by
 * all containers. Each use checks that its handler is there, so without one that feature does
 * nothing.
 */
#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"

#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Lattice/IEvent.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNWindowModel.h"

namespace {

// What the data entry layer installs: one set for every container.
struct Handlers {
    ContainerBrowseLayoutObjectBehavior::DropHandler drop;
    ContainerBrowseLayoutObjectBehavior::PlayHandler play;
    ContainerBrowseLayoutObjectBehavior::DragOutHandler dragOut;
    ContainerBrowseLayoutObjectBehavior::DragDataHandler dragData;
};

Handlers& Installed()
{
    // Created on first use and shared, so installing a handler replaces the previous one for every
    // container at once.
    static Handlers handlers;
    return handlers;
}

}

void ContainerBrowseLayoutObjectBehavior::SetDropHandler(DropHandler handler) { Installed().drop = std::move(handler); }
void ContainerBrowseLayoutObjectBehavior::SetPlayHandler(PlayHandler handler) { Installed().play = std::move(handler); }
void ContainerBrowseLayoutObjectBehavior::SetDragOutHandler(DragOutHandler handler)
{
    Installed().dragOut = std::move(handler);
}
void ContainerBrowseLayoutObjectBehavior::SetDragDataHandler(DragDataHandler handler)
{
    Installed().dragData = std::move(handler);
}

ContainerBrowseLayoutObjectBehavior::ContainerBrowseLayoutObjectBehavior(LayoutObjectView& view,
    Vireo::TNWindowModel& window, const Vireo::LayoutObject& object, int16_t repetition)
    : BrowseFieldLayoutObjectBehavior(view, window, object, repetition, false)
{
}

ContainerLayoutObjectView* ContainerBrowseLayoutObjectBehavior::GetView() const
{
    return dynamic_cast<ContainerLayoutObjectView*>(GetLayoutObjectView());
}

bool ContainerBrowseLayoutObjectBehavior::AllowHoverState() const
{
    // A field without records takes no hover unless it is global. OnMouseDown applies the same
    // test before entering.
    return HasRecords() || IsGlobalField();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Entering the field can rebuild the tree; the view lives to the end.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(GetLayoutObjectView());
    BrowseFieldLayoutObjectBehavior::OnMouseDown(event);
    // Fetched only after the base call, since that call may have changed the view or the object.
    ContainerLayoutObjectView* view = GetView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!view || !object)
        return;
    // Read after the base class has handled the press, so it also covers a field that this very
    // press made active.
    const bool active = IsActiveObject(false);
    if (active)
        view->UpdateChildViewState();
    // In a group button a press of button 0 goes to the content whatever its click count, and
    // neither enters the field nor plays.
    if (object->GetOwningGroupButton() && event->button == 0) {
        view->HandleDouleClick(event);
        return;
    }
    // A press the field refused enters nothing.
    if (!active && (!AllowFieldEntry() || !AllowHoverState()))
        return;
    // For a field that is already active this enters nothing, because the view checks that itself.
    view->EnterContainer(event->location, event);
    // The active state is asked again because EnterContainer may just have changed it. The option
    // key state is passed on to the player.
    if (event->clickCount >= 2 && event->button == 0 && IsActiveObject(false) && Installed().play)
        Installed().play(GetWindow(), event->modifiers & IEvent::kOptionKey);
}

void ContainerBrowseLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    BrowseFieldLayoutObjectBehavior::OnMouseUp(event);
    UpdateChildViewState();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseEnter(const IMouseEnterEvent* event)
{
    if (!AllowHoverState())
        return;
    BrowseFieldLayoutObjectBehavior::OnMouseEnter(event);
    UpdateChildViewState();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseLeave(const IMouseLeaveEvent* event)
{
    if (!AllowHoverState())
        return;
    BrowseFieldLayoutObjectBehavior::OnMouseLeave(event);
    UpdateChildViewState();
}

void ContainerBrowseLayoutObjectBehavior::UpdateChildViewState() const
{
    if (ContainerLayoutObjectView* view = GetView())
        view->UpdateChildViewState();
}

void ContainerBrowseLayoutObjectBehavior::ResignActive(const IEvent* event)
{
    BrowseFieldLayoutObjectBehavior::ResignActive(event);
    if (ContainerLayoutObjectView* view = GetView())
        view->OnResignActiveView();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseDragBegin(const IMouseDragEvent* event)
{
    LayoutObjectView* view = GetLayoutObjectView();
    // Only the active container can be dragged from.
    if (!view || !IsActiveObject(false) || !Installed().dragOut)
        return;
    // Holds the view until the handler returns, as it is passed by reference.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(view);
    Installed().dragOut(GetWindow(), *view, event);
}

bool ContainerBrowseLayoutObjectBehavior::OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag)
{
    return drag && Installed().dragData && Installed().dragData(GetWindow(), *drag, Vireo::QuadChar(flavor));
}

bool ContainerBrowseLayoutObjectBehavior::CanBeDragTarget() const
{
    // A drop needs a window that is not modal, a field with storage, browse mode and permission to
    // enter the field. The drop itself tests this again, since things may have changed since the
    // drag came in.
    if (GetWindow().HasFlag(Vireo::TNWindowModel::kFlagModal) || !GetFieldLayoutObject())
        return false;
    if (GetMode() != Vireo::DataEntryView::kBrowseMode || IsNoStorage())
        return false;
    return AllowFieldEntry();
}

bool ContainerBrowseLayoutObjectBehavior::OnDragTargetEntered(XInternalDragReference*)
{
    if (!CanBeDragTarget())
        return false;
    SetState(Vireo::TNStyle::kDropTarget, true);
    return true;
}

bool ContainerBrowseLayoutObjectBehavior::OnDragTargetExited(XInternalDragReference*)
{
    SetState(Vireo::TNStyle::kDropTarget, false);
    return true;
}

bool ContainerBrowseLayoutObjectBehavior::OnDragTargetDrop(XInternalDragReference* drag)
{
    // Set before any check, so a refused drop leaves this code and not the result of an earlier
    // one.
    m_lastDropResult = kDragNotAccepted;
    if (!drag || !CanBeDragTarget() || !Installed().drop)
        return false;
    const Vireo::Error result = Installed().drop(GetWindow(), GetObjectKey(), GetRepetition(), drag);
    m_lastDropResult = result.Code();
    // The proxy is told after a failed drop too. It belongs to the original view, which need not
    // be the one this behaviour serves now.
    if (LayoutObjectRenderProxy* proxy = GetOriginalView().GetProxy())
        proxy->NotifyChangeInLayoutObjectFieldData();
    if (!result)
        SetState(Vireo::TNStyle::kPlaceholder, false);
    // The highlight goes whether or not the drop worked. An Error tests true on failure, so its
    // negation reports success.
    SetState(Vireo::TNStyle::kDropTarget, false);
    return !result;
}
