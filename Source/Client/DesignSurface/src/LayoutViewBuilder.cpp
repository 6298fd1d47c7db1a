/*
 * Turns a window's layout into a tree of views under one layout view. A rebuild empties that view,
 * installs the background, fills a parts view with object views, sizes the background and puts the
 * active object's view back if it has lost its parent. Object views are built recursively: each is
 * created, registered under its object's key and repetition, and then filled with the views of the
 * objects inside it. A member holds the parts view being filled, so that the recursion can skip
 * objects lying in parts it does not show. Popovers run through the same code with that member
 * null, which turns the part filter off.
 */
#include "DesignSurface/LayoutViewBuilder.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/LayoutMsgView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/NovaLayoutObjectViewFactory.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The part an object lies in, by its top edge.
int PartOfObject(const Vireo::TNLayout& layout, const Vireo::LayoutObject& object)
{
    // An object that begins in one part and reaches into the next belongs to the first. Callers
    // take a negative result as "in no part".
    return layout.GetPartList().PartAt(object.GetBounds().top);
}

}

// The factory may be null; CreateObjectView then uses its own default one.
LayoutViewBuilder::LayoutViewBuilder(Vireo::TNWindowModel& window, LayoutView& layoutView,
    LayoutObjectViewFactory* factory, LayoutObjectRenderProxyManager& manager)
    : m_window(window), m_layoutView(layoutView), m_factory(factory), m_manager(manager),
      m_layoutMode(window.GetUserMode() == Vireo::DataEntryView::kLayoutMode)
{
}

// The methods here test the result for null and carry on with defaults when the layout view has no
// controller.
LayoutViewController* LayoutViewBuilder::GetController() const
{
    return m_layoutView.GetController();
}

// The parts view has to exist before the object list is walked, because the walk asks it which
// parts it holds. With no layout at all just the background is installed.
void LayoutViewBuilder::RebuildView()
{
    DoPreRebuildView();
    InstallBackgroundView();
    const auto& layout = m_window.GetLayout();
    if (layout && layout->GetLayoutAccess() != 1) {
        PartsView* partsView = CreatePartsView();
        CreateViewsForObjectList(*partsView, false);
        RecalculateAutoresizingInfo(partsView);
    } else if (layout) {
        // No object view is built and no record read under the message.
        LayoutMsgView::CreateLayoutNoAccessView(&m_layoutView, m_window);
    }
    m_layoutView.LayoutComponentsIfNeeded(true);
    DoPostRebuildView();
    m_layoutView.NeedsDisplay();
}

// Must run before anything is added, since it removes the children of the layout view.
void LayoutViewBuilder::DoPreRebuildView()
{
    m_currentPartsView = nullptr;
    // The scroll position is saved while the active view is still in the tree; the removal below
    // may take it out.
    if (LayoutViewController* controller = GetController())
        if (auto* active = dynamic_cast<IActiveObjectView*>(controller->GetActiveObjectView()))
            active->SaveScrollPosition();
    m_layoutView.RemoveAllLayoutChildren();
    m_layoutView.SetLayoutKey(m_window.GetLayoutKey());
}

// Falls back to the layout view itself when there is no controller or the controller names no
// parent.
void LayoutViewBuilder::InstallBackgroundView()
{
    LayoutViewController* controller = GetController();
    IView* parent = controller ? controller->GetLayoutBackgroundViewParent() : nullptr;
    m_layoutView.InstallBackgroundView(parent ? *parent : m_layoutView);
}

void LayoutViewBuilder::DoPostRebuildView()
{
    // The active object's view can survive the removal of the children without a parent. It is
    // added back just in that case, so a view that has a parent by now is not moved.
    if (LayoutViewController* controller = GetController())
        if (IView* active = controller->GetActiveObjectView(); active && !active->GetParent())
            m_layoutView.AddChild(active);
    // For lists and tables this is a starting value: MultiRowViewBuilder::UpdateViewport replaces
    // it with a count worked out from the viewport.
    m_manager.SetCursorPrefetch(25);
    m_layoutView.TakeModeChangedFlag();
}

// Navigation parts are left out, so CreateViewsForObjectList later passes over the objects lying
// in them.
PartsView* LayoutViewBuilder::CreatePartsView()
{
    const auto& layout = m_window.GetLayout();
    Vireo::RefCountedObjPtr<PartsView> view(new PartsView(m_window, m_manager, false));
    view->Init(m_layoutView);
    const auto& parts = layout->GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i)
        if (!parts.GetPart(i).IsNavigationPart())
            view->AddPartIndex(int16_t(i));
    // The height is asked for after the loop, when the view knows its parts.
    view->SetFrame({ 0, 0, double(m_window.GetShownLayoutWidth()), view->GetTotalHeight(false, false) });
    m_layoutView.AddChild(view.get());
    m_layoutView.SetPartsView(view.get());
    // The multi-row provider uses this same flag to decide whether a view still needs its first
    // notice; here it is set from the start.
    view->SetDescendantsAnnounced(true);
    view->InstallPartViewsIfNeeded();
    // The local reference ends here, so the returned pointer relies on the layout view holding its
    // new child.
    return view.get();
}

// Works in two passes: top-level objects first, each bringing its contents along, then contained
// objects that the first pass could not reach because their container lies in a part not held by
// this parts view.
void LayoutViewBuilder::CreateViewsForObjectList(PartsView& partsView, bool emptyRow)
{
    m_currentPartsView = &partsView;
    const auto& layout = m_window.GetLayout();
    const auto& store = layout->GetObjectStore();
    const auto& parts = layout->GetPartList();
    LayoutViewController* controller = GetController();
    // Layout mode does not count as a table, so objects hidden in tables still get views there.
    const bool table = !m_layoutMode && m_window.GetViewStyle() == Vireo::DataEntryView::kTableView;
    // Tests shared by both passes. The window is asked about top-level objects alone; for
    // contained ones the second pass checks the ancestors through underLeftOut. Without a
    // controller the new-field column is left out.
    auto wanted = [&](const Vireo::LayoutObject& object) {
        if (object.GetKind() == Vireo::LayoutObject::kPopover || (object.GetFlags() & kNotBuiltFlag))
            return false;
        if (table && object.HasFlag(Vireo::LayoutObject::kHiddenInTable))
            return false;
        if (object.IsTopLevelObject() && !m_window.ShowsObjectInView(object))
            return false;
        // The table's new-field column only when the window shows it.
        return !(object.GetFlags() & kNewFieldColumnFlag)
            || (controller && controller->TableViewShouldShowCreateNewFieldColumn());
    };
    for (auto key : store.GetTopLevelObjects()) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (!object || !wanted(*object))
            continue;
        const int part = PartOfObject(*layout, *object);
        // The negative test has to come first: cast to size_t, a part of -1 would become a huge
        // index.
        if (part < 0 || !partsView.HasPartIndex(int16_t(part)) || parts.GetPart(size_t(part)).GetType() >= 14)
            continue;
        // Objects in a part of type 11 are built as empty-row objects even when the caller passes
        // false.
        CreateViewsForObject(partsView, *object, emptyRow || parts.GetPart(size_t(part)).GetType() == 11);
    }
    // Objects of a popover belong to the popover's view; those under a
    // top-level object the window leaves out stay out with it.
    auto underLeftOut = [&](const Vireo::LayoutObject& object) {
        const Vireo::LayoutObject* up = store.GetObject(object.GetContainer());
        // The climb ends at the first popover or top-level ancestor. The limit of 64 levels stops
        // it if containers refer to each other in a circle; the object then counts as not left
        // out.
        for (int depth = 0; up && depth < 64; ++depth) {
            if (up->GetKind() == Vireo::LayoutObject::kPopover)
                return true;
            if (up->IsTopLevelObject())
                return !m_window.ShowsObjectInView(*up);
            up = store.GetObject(up->GetContainer());
        }
        return false;
    };
    // Outside layout mode an object of this parts view whose container lies
    // in a part not shown here gets a view of its own, placed by its global
    // bounds.
    if (!m_layoutMode) {
        for (size_t i = 0; i < store.Count(); ++i) {
            const Vireo::LayoutObject& object = store.GetObjectAt(i);
            if (object.IsTopLevelObject() || !wanted(object) || underLeftOut(object))
                continue;
            const int part = PartOfObject(*layout, object);
            if (part < 0 || !partsView.HasPartIndex(int16_t(part)))
                continue;
            const Vireo::LayoutObject* container = store.GetObject(object.GetContainer());
            const int containerPart = container ? PartOfObject(*layout, *container) : -1;
            // A container in a held part has already built this object through the recursion, and
            // a second view would double it. Say the container starts in part 2 and the object in
            // part 3: a parts view with part 3 alone gives the object its own view here, one with
            // both parts skips it. A missing container counts as part -1, so its object is built
            // here too.
            if (containerPart >= 0 && partsView.HasPartIndex(int16_t(containerPart)))
                continue;
            // CreateObjectView reads this flag, so it covers the object and everything built
            // inside it. It is cleared at once to keep the next top-level pass on parent-relative
            // placement.
            m_useGlobalBounds = true;
            CreateViewsForObject(partsView, object, emptyRow || parts.GetPart(size_t(part)).GetType() == 11);
            m_useGlobalBounds = false;
        }
    }
    m_currentPartsView = nullptr;
}

// Makes one view for each repetition of a field and a single view, repetition 1, for other
// objects. The caller gets the view of the last repetition.
IView* LayoutViewBuilder::CreateViewsForObject(IView& parent, const Vireo::LayoutObject& object, bool emptyRow)
{
    int16_t first = 1, last = 1;
    if (ShouldCreateRepetitionViews() && object.GetKind() == Vireo::LayoutObject::kField) {
        const auto& field = static_cast<const Vireo::FieldLayoutObject&>(object);
        // With a first repetition of 2 and a stored count of -3, last becomes 2 + 3 - 1 = 4 and
        // views are made for 2, 3 and 4. A count of 0 is raised to 1, so the field still gets one
        // view.
        first = field.GetFirstRepetition();
        // The count may be stored negative.
        last = int16_t(first + std::max(1, std::abs(int(field.GetRepetitionCount()))) - 1);
    }
    IView* view = nullptr;
    for (int16_t r = first; r <= last; ++r) {
        view = CreateObjectView(parent, object, r, emptyRow);
        // Layout-mode snapping follows only the first repetition.
        if (r != first)
            if (auto* o = dynamic_cast<LayoutObjectView*>(view))
                o->SetFlag(LayoutObjectView::kDynamicGuides, false);
        AddLayoutObjectViewToLayoutView(object, r, view);
        // Until each view decides for itself, containers build their children at once.
        CreateViewsForObjectChildren(*view, true, m_currentPartsView);
    }
    return view;
}

IView* LayoutViewBuilder::CreateObjectView(IView& parent, const Vireo::LayoutObject& object, int16_t repetition,
    bool emptyRow)
{
    // One default factory is shared by all builders that were given none.
    static NovaLayoutObjectViewFactory sDefaultFactory;
    LayoutObjectViewFactory& factory = m_factory ? *m_factory : sDefaultFactory;
    LayoutViewController* controller = GetController();
    // The view places itself in its parent from its object's bounds.
    Vireo::RefCountedObjPtr<LayoutObjectView> view = factory.CreateView(m_window, m_layoutView, object,
        controller ? controller->GetObjectViewDelegate() : nullptr, repetition, emptyRow, m_manager);
    // Set before the view joins its parent, because the flag changes which bounds it places itself
    // by.
    if (m_useGlobalBounds)
        view->SetFlag(LayoutObjectView::kUseGlobalBounds, true);
    parent.AddChild(view.get());
    view->AddedToLayoutView(false, false);
    return view.get();
}

// Returns true when nothing is left to do, either because the children were built or because there
// are none, and false when the building is left to the view itself. With force set the view is not
// asked whether it is ready. A null partsView turns the part filter off.
bool LayoutViewBuilder::CreateViewsForObjectChildren(IView& view, bool force, PartsView* partsView)
{
    auto* proxyView = dynamic_cast<IRenderProxyView*>(&view);
    const Vireo::LayoutObject* container = proxyView ? proxyView->GetLayoutObject() : nullptr;
    const auto& layout = m_window.GetLayout();
    if (!container || !layout)
        return true;
    const auto& store = layout->GetObjectStore();
    const auto children = store.GetChildren(container->GetKey());
    if (children.empty())
        return true;
    auto* objectView = dynamic_cast<LayoutObjectView*>(&view);
    // Leaves before kChildViewsCreated is set, so the view is not marked as filled.
    if (!force && objectView && !objectView->CanCreateChildLayoutObjectViews())
        return false;
    // A portal's rows make their own objects' views.
    if (container->GetKind() == Vireo::LayoutObject::kPortal)
        return false;
    // Saved because this method is re-entered for nested containers. The early returns all lie
    // above this point, so none can leave the member changed.
    PartsView* saved = m_currentPartsView;
    m_currentPartsView = partsView;
    if (objectView)
        objectView->SetFlag(LayoutObjectView::kChildViewsCreated, true);
    // The objects inside a container are views inside its view.
    for (auto child : children) {
        const Vireo::LayoutObject* c = store.GetObject(child);
        if (!c || c->GetKind() == Vireo::LayoutObject::kPopover)
            continue;
        // A child in a part not held here is skipped; the parts view that holds its part picks it
        // up in the second pass of CreateViewsForObjectList. A child in no part is kept.
        if (const int part = PartOfObject(*layout, *c); partsView && part >= 0 && !partsView->HasPartIndex(int16_t(part)))
            continue;
        CreateViewsForObject(view, *c, false);
    }
    m_currentPartsView = saved;
    return true;
}

// The popover's view is placed directly in the layout view, and its contents are built whatever
// part they lie in. Returns null when the factory's view is not a popover view.
Vireo::RefCountedObjPtr<PopoverLayoutObjectView> LayoutViewBuilder::CreateViewsForPopover(
    const Vireo::LayoutObject& popover, ButtonLayoutObjectView& target)
{
    PartsView* saved = m_currentPartsView;
    m_currentPartsView = nullptr;
    IView* view = CreateObjectView(m_layoutView, popover, 1, false);
    Vireo::RefCountedObjPtr<PopoverLayoutObjectView> result(dynamic_cast<PopoverLayoutObjectView*>(view));
    // The view is already a child of the layout view by now, so it is taken out again, before it
    // has been registered.
    if (!result) {
        if (view)
            view->RemoveFromParent();
        m_currentPartsView = saved;
        return nullptr;
    }
    result->SetTargetView(&target);
    AddLayoutObjectViewToLayoutView(popover, 1, view);
    CreateViewsForObjectChildren(*view, true, nullptr);
    m_currentPartsView = saved;
    // Comes last, when the target and the contents are in place.
    result->UpdateFrame();
    return result;
}

// The row is not part of the key, so the rows of a list register their views under the same object
// key and repetition.
void LayoutViewBuilder::AddLayoutObjectViewToLayoutView(const Vireo::LayoutObject& object, int16_t repetition,
    IView* view)
{
    m_layoutView.SetView(object.GetKey(), repetition, view);
}

// Sets the background rectangle to the height of the parts, cut to what fits between the
// navigation parts, and then lays out the parts view.
void LayoutViewBuilder::RecalculateAutoresizingInfo(PartsView* partsView)
{
    if (!partsView)
        return;
    const auto& layout = m_window.GetLayout();
    const double width = layout ? double(m_window.GetShownLayoutWidth()) : 0;
    double height = partsView->GetTotalHeight(false, false);
    // Autoresizing can raise the height but not lower it below the plain total.
    if (m_layoutView.LayoutHasAutoresizingObject(nullptr, nullptr))
        height = std::max(height, partsView->GetTotalHeight(true, false));
    double top = 0;
    const int16_t mode = m_window.GetUserMode();
    LayoutViewController* controller = GetController();
    if (layout && controller && mode != Vireo::DataEntryView::kPreviewMode
        && mode != Vireo::DataEntryView::kPrintingMode) {
        // The navigation parts stay put above and below the scrolling layout.
        const auto& parts = layout->GetPartList();
        // A part the layout does not have counts as 0 high.
        auto heightOf = [&parts](Vireo::LayoutPart::PartType type) {
            const int i = parts.FindPart(type);
            return i < 0 ? 0.0 : double(parts.GetPart(size_t(i)).GetHeight());
        };
        // A scale of zero or less is replaced by 1, since it is divided by below.
        const double scale = m_window.GetDataEntryScaleFactor() > 0 ? m_window.GetDataEntryScaleFactor() : 1.0;
        const double topNav = heightOf(Vireo::LayoutPart::kTopNavigation);
        // Heights on screen are divided by the scale to get layout units. With 700 available,
        // navigation parts of 50 and 30 and a scale of 2, a height of 900 is cut to (700 - 50 -
        // 30) / 2 = 310 and top becomes 25. A negative value means no limit, though top is still
        // set.
        const double available = controller->GetAvailableContentFrameHeight();
        if (available >= 0)
            height = std::min(height, (available - topNav - heightOf(Vireo::LayoutPart::kBottomNavigation)) / scale);
        top = topNav / scale;
    }
    m_layoutView.SetBackgroundRect({ 0, top, width, height });
    partsView->ScheduleComponentLayout(true, true);
    partsView->LayoutComponentsIfNeeded();
}
