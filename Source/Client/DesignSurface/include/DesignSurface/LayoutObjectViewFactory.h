#pragma once

#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vireo {
class LayoutObject;
class TNWindowModel;
}
class ILayoutObjectViewDelegate;
class LayoutObjectBehavior;
class LayoutObjectRenderProxyManager;
class LayoutObjectView;
class LayoutView;

// Picks the view class and the mode's behaviour of a layout object and
// initialises the pair: layout mode gets design behaviours, every other
// mode browse behaviours. This shared factory handles every kind but
// fields, graphics and external objects (see NovaLayoutObjectViewFactory).
class LayoutObjectViewFactory {
public:
    LayoutObjectViewFactory() = default;
    virtual ~LayoutObjectViewFactory() = default;

    virtual Vireo::RefCountedObjPtr<LayoutObjectView> CreateView(Vireo::TNWindowModel& window, LayoutView& layoutView,
        const Vireo::LayoutObject& object, ILayoutObjectViewDelegate* delegate, int16_t repetition, bool emptyRow,
        LayoutObjectRenderProxyManager& manager);
    // Views that belong to an object view without being its components.
    virtual void AttachSecondaryViews(LayoutObjectView& view, bool layoutMode);
    // Layout mode installs what it lays over its object views (the badges).
    using LayoutModeAttacher = std::function<void(LayoutObjectView&)>;
    static void SetLayoutModeAttacher(LayoutModeAttacher attacher);

protected:
    // Init and secondary views, shared by both factories.
    Vireo::RefCountedObjPtr<LayoutObjectView> Finish(Vireo::RefCountedObjPtr<LayoutObjectView> view,
        std::unique_ptr<LayoutObjectBehavior> behavior, ILayoutObjectViewDelegate* delegate,
        LayoutObjectRenderProxyManager& manager, bool layoutMode);
};
