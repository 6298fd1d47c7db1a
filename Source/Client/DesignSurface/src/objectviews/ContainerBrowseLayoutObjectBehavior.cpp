#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"

#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Lattice/IEvent.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNWindowModel.h"

namespace {

ContainerBrowseLayoutObjectBehavior::DropHandler& Handler()
{
    static ContainerBrowseLayoutObjectBehavior::DropHandler handler;
    return handler;
}

ContainerBrowseLayoutObjectBehavior::PlayHandler& Player()
{
    static ContainerBrowseLayoutObjectBehavior::PlayHandler handler;
    return handler;
}

ContainerBrowseLayoutObjectBehavior::DragOutHandler& Dragger()
{
    static ContainerBrowseLayoutObjectBehavior::DragOutHandler handler;
    return handler;
}

ContainerBrowseLayoutObjectBehavior::DragDataHandler& DragData()
{
    static ContainerBrowseLayoutObjectBehavior::DragDataHandler handler;
    return handler;
}

}

void ContainerBrowseLayoutObjectBehavior::SetDragDataHandler(DragDataHandler handler)
{
    DragData() = std::move(handler);
}

void ContainerBrowseLayoutObjectBehavior::SetDragOutHandler(DragOutHandler handler)
{
    Dragger() = std::move(handler);
}

void ContainerBrowseLayoutObjectBehavior::SetPlayHandler(PlayHandler handler)
{
    Player() = std::move(handler);
}

void ContainerBrowseLayoutObjectBehavior::SetDropHandler(DropHandler handler)
{
    Handler() = std::move(handler);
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
    return HasRecords() || IsGlobalField();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Entering the field can rebuild the tree; the view lives to the end.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(GetLayoutObjectView());
    BrowseFieldLayoutObjectBehavior::OnMouseDown(event);
    ContainerLayoutObjectView* view = GetView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!view || !object)
        return;
    const bool active = IsActiveObject(false);
    if (active)
        view->UpdateChildViewState();
    if (object->GetOwningGroupButton() && event->button == 0) {
        view->HandleDouleClick(event);
        return;
    }
    // A press the field refused enters nothing.
    if (!active && (!AllowFieldEntry() || !AllowHoverState()))
        return;
    view->EnterContainer(event->location, event);
    if (event->clickCount >= 2 && event->button == 0 && IsActiveObject(false) && Player())
        Player()(GetWindow(), event->modifiers & IEvent::kOptionKey);
}

void ContainerBrowseLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    BrowseFieldLayoutObjectBehavior::OnMouseUp(event);
    if (ContainerLayoutObjectView* view = GetView())
        view->UpdateChildViewState();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseEnter(const IMouseEnterEvent* event)
{
    if (!AllowHoverState())
        return;
    BrowseFieldLayoutObjectBehavior::OnMouseEnter(event);
    if (ContainerLayoutObjectView* view = GetView())
        view->UpdateChildViewState();
}

void ContainerBrowseLayoutObjectBehavior::OnMouseLeave(const IMouseLeaveEvent* event)
{
    if (!AllowHoverState())
        return;
    BrowseFieldLayoutObjectBehavior::OnMouseLeave(event);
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
    if (!view || !IsActiveObject(false) || !Dragger())
        return;
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(view);
    Dragger()(GetWindow(), *view, event);
}

bool ContainerBrowseLayoutObjectBehavior::OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag)
{
    return drag && DragData() && DragData()(GetWindow(), *drag, Vireo::QuadChar(flavor));
}

bool ContainerBrowseLayoutObjectBehavior::CanBeDragTarget() const
{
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
    m_lastDropResult = kDragNotAccepted;
    if (!drag || !CanBeDragTarget() || !Handler())
        return false;
    const Vireo::Error result = Handler()(GetWindow(), GetObjectKey(), GetRepetition(), drag);
    m_lastDropResult = result.Code();
    if (LayoutObjectRenderProxy* proxy = GetOriginalView().GetProxy())
        proxy->NotifyChangeInLayoutObjectFieldData();
    if (!result)
        SetState(Vireo::TNStyle::kPlaceholder, false);
    SetState(Vireo::TNStyle::kDropTarget, false);
    return !result;
}
