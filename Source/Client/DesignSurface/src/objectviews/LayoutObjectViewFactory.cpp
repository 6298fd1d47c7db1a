/*
 * Turns a layout object into a ready view by choosing two parts separately: the view class from
 * the object's kind, and the behavior class from the kind and from whether the window is in layout
 * mode. Both paths through CreateView end in Finish, which hands the behavior, delegate and proxy
 * manager to the view and then lets AttachSecondaryViews add to it. What is added in layout mode
 * comes from one attacher shared by the whole process, set through SetLayoutModeAttacher. It has
 * to be set before views are created, since a finished view is not visited again.
 */
#include "DesignSurface/LayoutObjectViewFactory.h"

#include "BrowseButtonLayoutObjectBehavior.h"
#include "DesignSurface/BrowseGroupLayoutObjectBehavior.h"
#include "DesignSurface/BrowseLayoutObjectBehavior.h"
#include "BrowsePortalLayoutObjectBehavior.h"
#include "BrowseSegmentLayoutObjectBehavior.h"
#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/DesignButtonLayoutObjectBehavior.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/DesignPortalLayoutObjectBehavior.h"
#include "DesignSurface/DesignSegmentLayoutObjectBehavior.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/GraphicLayoutObjectView.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignTabPanelLayoutObjectBehavior.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "DesignSurface/ShapeLayoutObjectView.h"
#include "DesignSurface/TextLayoutObjectView.h"
#include "DesignSurface/UnsupportedLayoutObjectView.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNWindowModel.h"

// The layout view and the two unnamed values play no part in the choice. A new object kind needs a
// case in the switch below and, if the general behaviors do not suit it, a branch in the chain
// after it.
Vireo::RefCountedObjPtr<LayoutObjectView> LayoutObjectViewFactory::CreateView(Vireo::TNWindowModel& window,
    LayoutView&, const Vireo::LayoutObject& object, ILayoutObjectViewDelegate* delegate, int16_t, bool,
    LayoutObjectRenderProxyManager& manager)
{
    using LO = Vireo::LayoutObject;
    // Read once, so view, behavior and secondary views are all chosen for the same mode; the mode
    // is not looked at again for this view.
    const bool layoutMode = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    Vireo::RefCountedObjPtr<LayoutObjectView> view;
    switch (object.GetKind()) {
    case LO::kText:
        view = Vireo::MakeRefCounted<TextLayoutObjectView>();
        break;
    case LO::kLine:
    case LO::kRectangle:
    case LO::kRoundedRectangle:
    case LO::kOval:
        view = Vireo::MakeRefCounted<ShapeLayoutObjectView>();
        break;
    case LO::kGroup:
        view = Vireo::MakeRefCounted<GroupLayoutObjectView>();
        break;
    case LO::kGraphic:
        view = Vireo::MakeRefCounted<GraphicLayoutObjectView>();
        break;
    case LO::kButton:
    case LO::kPopoverButton: {
        view = Vireo::MakeRefCounted<ButtonLayoutObjectView>();
        // If the cast fails, button is null and the object is treated as an ordinary button, not
        // as a segment.
        const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object);
        std::unique_ptr<LayoutObjectBehavior> behavior;
        const bool segment = button && button->IsSegment();
        if (layoutMode && segment)
            behavior = std::make_unique<DesignSegmentLayoutObjectBehavior>(*view, window, object);
        else if (layoutMode)
            behavior = std::make_unique<DesignButtonLayoutObjectBehavior>(*view, window, object);
        else if (segment)
            behavior = std::make_unique<BrowseSegmentLayoutObjectBehavior>(*view, window, object);
        else
            behavior = std::make_unique<BrowseButtonLayoutObjectBehavior>(*view, window, object);
        // Buttons leave here because their four behaviors depend on mode and segment, which the
        // general chain below does not ask about.
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    case LO::kPopover:
        view = Vireo::MakeRefCounted<PopoverLayoutObjectView>();
        break;
    case LO::kSegmentedBar:
        view = Vireo::MakeRefCounted<SegmentedBarLayoutObjectView>();
        break;
    case LO::kTabControl:
        view = Vireo::MakeRefCounted<TabLayoutObjectView>();
        break;
    case LO::kTabPanel:
        view = Vireo::MakeRefCounted<TabPanelLayoutObjectView>();
        break;
    case LO::kPortal:
        view = Vireo::MakeRefCounted<PortalLayoutObjectView>();
        break;
    case LO::kSlideControl:
        view = Vireo::MakeRefCounted<DotLayoutObjectView>();
        break;
    case LO::kSlidePanel:
        view = Vireo::MakeRefCounted<DotPanelLayoutObjectView>();
        break;
    default:
        // External objects reach here only past the program's factory.
        view = Vireo::MakeRefCounted<UnsupportedLayoutObjectView>();
        break;
    }
    std::unique_ptr<LayoutObjectBehavior> behavior;
    // Kinds with a special behavior are tested before the general one of the same mode. Tab panels
    // are special only in layout mode and groups only outside it; portals are special in both.
    if (layoutMode && object.GetKind() == LO::kTabPanel)
        behavior = std::make_unique<DesignTabPanelLayoutObjectBehavior>(*view, window, object);
    else if (layoutMode && object.GetKind() == LO::kPortal)
        behavior = std::make_unique<DesignPortalLayoutObjectBehavior>(*view, window, object);
    else if (layoutMode)
        behavior = std::make_unique<DesignLayoutObjectBehavior>(*view, window, object);
    else if (object.GetKind() == LO::kPortal)
        behavior = std::make_unique<BrowsePortalLayoutObjectBehavior>(*view, window, object);
    else if (object.GetKind() == LO::kGroup)
        behavior = std::make_unique<BrowseGroupLayoutObjectBehavior>(*view, window, object);
    else
        behavior = std::make_unique<BrowseLayoutObjectBehavior>(*view, window, object);
    // The behavior holds a reference to the view object, not to this pointer, so moving the
    // pointer into Finish leaves that reference valid.
    return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
}

Vireo::RefCountedObjPtr<LayoutObjectView> LayoutObjectViewFactory::Finish(Vireo::RefCountedObjPtr<LayoutObjectView> view,
    std::unique_ptr<LayoutObjectBehavior> behavior, ILayoutObjectViewDelegate* delegate,
    LayoutObjectRenderProxyManager& manager, bool layoutMode)
{
    // Init comes first, so the attacher receives a view that already has its behavior, delegate
    // and manager.
    view->Init(std::move(behavior), delegate, manager);
    AttachSecondaryViews(*view, layoutMode);
    return view;
}

namespace {
LayoutObjectViewFactory::LayoutModeAttacher& Attacher()
{
    // Built on the first call, so setting the attacher does not depend on the order in which
    // static objects of other source files are initialized. Until one is set it is empty.
    static LayoutObjectViewFactory::LayoutModeAttacher attacher;
    return attacher;
}
}

// A later call replaces the attacher; there is no list of them.
void LayoutObjectViewFactory::SetLayoutModeAttacher(LayoutModeAttacher attacher) { Attacher() = std::move(attacher); }

void LayoutObjectViewFactory::AttachSecondaryViews(LayoutObjectView& view, bool layoutMode)
{
    // Outside layout mode, or with no attacher set, the view stays as Init left it.
    if (layoutMode && Attacher())
        Attacher()(view);
}
