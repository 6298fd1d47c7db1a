#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"

#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Trellis/TNWindowModel.h"

namespace {

ContainerBrowseLayoutObjectBehavior::DropHandler& Handler()
{
    static ContainerBrowseLayoutObjectBehavior::DropHandler handler;
    return handler;
}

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
