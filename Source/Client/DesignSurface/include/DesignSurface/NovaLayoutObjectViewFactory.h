#pragma once

#include "DesignSurface/LayoutObjectViewFactory.h"

// The program's factory: fields itself, every other kind through the
// shared factory.
class NovaLayoutObjectViewFactory : public LayoutObjectViewFactory {
public:
    Vireo::RefCountedObjPtr<LayoutObjectView> CreateView(Vireo::TNWindowModel& window, LayoutView& layoutView,
        const Vireo::LayoutObject& object, ILayoutObjectViewDelegate* delegate, int16_t repetition, bool emptyRow,
        LayoutObjectRenderProxyManager& manager) override;
};
