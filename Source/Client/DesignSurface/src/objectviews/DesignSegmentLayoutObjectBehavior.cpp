#include "DesignSurface/DesignSegmentLayoutObjectBehavior.h"

#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "Trellis/LayoutObject.h"

LayoutObjectBehavior::State DesignSegmentLayoutObjectBehavior::GetState() const
{
    constexpr int32_t kCheckedStateBits = 64;
    const LayoutObjectView* view = GetLayoutObjectView();
    const ILayoutObjectViewDelegate* delegate = view ? view->GetDelegate() : nullptr;
    if (view && view->IsSelected() && delegate && delegate->GetObjectState() == kCheckedStateBits)
        return Vireo::TNStyle::kChecked;
    return DesignButtonLayoutObjectBehavior::GetState();
}

void DesignSegmentLayoutObjectBehavior::ResignActive(const IEvent* event)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    const Vireo::LayoutObject* bar = object ? object->GetContainerObject() : nullptr;
    LayoutObjectRenderProxy* proxy = GetProxy();
    if (bar && bar->GetKind() == Vireo::LayoutObject::kSegmentedBar && bar->HasFlag(Vireo::LayoutObject::kSelected)
        && proxy)
        proxy->GetManager().NotifyChangeInLayoutObjectModel(bar->GetKey(), 0);
    DesignButtonLayoutObjectBehavior::ResignActive(event);
}
