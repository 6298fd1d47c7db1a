#include "DesignSurface/DesignSegmentLayoutObjectBehavior.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "Trellis/LayoutObject.h"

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
