/*
 * Hosts the view tree of a layout and ties it to the window model and the controller. Init must
 * supply the window before drawing or event rerouting has any effect. A builder fills the tree,
 * and changes of size or style set a flag that LayoutComponentsIfNeeded works off for the parts
 * and the background. Mouse and drag events are offered to the controller, while hooked presses
 * and wheel events can be moved to a view that claims them. For printing, CalculateShrinkage first
 * reports sizes to a slide manager, and ApplySlidingShrinkingAndHiding then applies the result.
 */
#include "DesignSurface/LayoutView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/DSResources.h"
#include "EventPriorityViewVisitor.h"
#include "DesignSurface/ILayoutViewEventTarget.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/MultiRowViewStackedViewProvider.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/StyleValues.h"
#include "text/IPageBreakFunctor.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsText.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <functional>

namespace {

constexpr igColor kLayoutBottomEdgeColor { 0.4f, 0.4f, 0.4f, 1 };
constexpr igColor kPreviewBackgroundColor { 0.625f, 0.625f, 0.625f, 1 };

}

LayoutView::LayoutView() = default;

LayoutView::~LayoutView()
{
    StopAutoScrollTimer();
    // It may lie in another view, and it refers to this one.
    if (m_background)
        m_background->RemoveFromParent();
    // From a component cache just the kSelf entry is released. RemoveAllLayoutChildren releases
    // the same entries and then clears the map, so they are not released a second time here.
    for (auto& [key, cache] : m_componentViews) {
        auto it = cache.find(int(Vireo::TNStyle::kSelf));
        if (it != cache.end() && it->second)
            it->second->Release();
    }
}

void LayoutView::Init(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager,
    LayoutViewController* controller)
{
    m_window = &window;
    m_manager = &manager;
    m_controller = controller;
    m_layoutKey = window.GetLayoutKey();
    SetHooksDescendantEvents(true);
    if (!m_background) {
        m_background = Vireo::MakeRefCounted<LayoutBackgroundView>(window, *this);
        m_background->SetFrame(GetBounds());
        m_background->SetAutoresizingMask(kWidthSizable | kHeightSizable);
    }
}

void LayoutView::InstallBackgroundView(IView& parent)
{
    if (!m_background)
        return;
    if (m_background->GetParent() != &parent) {
        m_background->RemoveFromParent();
        parent.AddChild(m_background.get());
    }
    parent.SendChildViewToBack(m_background.get());
    // Inside this view the background fills the local bounds. Beside it, under the same parent, it
    // needs the frame, which is in the parent's coordinates.
    m_background->SetFrame(&parent == this ? GetBounds() : GetFrame());
}

void LayoutView::SetFrame(const Vireo::CoordRect& frame)
{
    BaseBackedView::SetFrame(frame);
    // As a sibling the background is not resized along with this view, so it has to be given the
    // new frame here.
    if (m_background && GetParent() && m_background->GetParent() == GetParent())
        m_background->SetFrame(frame);
}

CSSBlockView* LayoutView::BackgroundBlock() const
{
    return m_background ? m_background->GetBackgroundBlock() : nullptr;
}

bool LayoutView::UpdateLayoutBackground()
{
    CSSBlockView* block = BackgroundBlock();
    if (!block || !block->NeedsLayout())
        return false;
    // Layout comes before the controller is told, so that the controller sees the finished block.
    block->LayoutIfNeeded(false);
    if (m_controller)
        m_controller->LayoutBackgroundDidChange(block);
    m_background->NeedsDisplay();
    return true;
}

void LayoutView::Rebuild(LayoutViewBuilder& builder)
{
    if (m_window) {
        // Layout key and user mode together tell what the tree was built for. Layout 5 in browse
        // mode and then layout 5 in layout mode differ in the second half and raise the flag; a
        // rebuild with the same pair leaves the flag as it was.
        const std::pair<uint32_t, int16_t> built { m_window->GetLayoutKey(), m_window->GetUserMode() };
        if (m_built != built)
            m_modeChanged = true;
        m_built = built;
    }
    builder.RebuildView();
}

void LayoutView::TakeModeChangedFlag()
{
    // The flag is handed over once. A second call with no changed rebuild in between sets
    // m_rebuiltAfterModeChange back to false.
    m_rebuiltAfterModeChange = m_modeChanged;
    m_modeChanged = false;
}

namespace {

bool InLayoutViewEventTarget(const IView* view)
{
    for (const IView* v = view; v; v = v->GetParent())
        if (dynamic_cast<const ILayoutViewEventTarget*>(v))
            return true;
    return false;
}

LayoutObjectView* OwningObjectView(IView* view)
{
    for (IView* v = view; v; v = v->GetParent())
        if (auto* object = dynamic_cast<LayoutObjectView*>(v))
            return object;
    return nullptr;
}

}

bool LayoutView::OnHookedEvent(IView* target, const IEvent& event)
{
    if (!m_window)
        return false;
    const bool press = event.GetType() == IEvent::kMouseDown;
    // Presses and releases on or inside an ILayoutViewEventTarget are left to it; the search
    // starts with the target view itself.
    if ((press || event.GetType() == IEvent::kMouseUp) && InLayoutViewEventTarget(target))
        return false;
    // A secondary click in browse mode needs the right to the context menu.
    if (press && m_window->GetUserMode() == Vireo::DataEntryView::kBrowseMode
        && static_cast<const IMouseEvent&>(event).button == 1 && !m_window->GetFileUser().HasAccess(kContextMenuAccess))
        return true;
    if ((!press && event.GetType() != IEvent::kScrollWheel) || !target || !target->IsDescendantOf(this))
        return false;
    // A view that claims the event takes it from an object in front of it:
    // a press on a text object over an enterable field enters the field.
    // Views that belong to no object keep their events.
    LayoutObjectView* front = OwningObjectView(target);
    if (!front)
        return false;
    IView* claimant = EventPriorityViewVisitor(event).FindClaimingView(target, this);
    if (!claimant || claimant == target)
        return false;
    // Within one object its own parts sort the event out.
    if (OwningObjectView(claimant) == front)
        return false;
    // The capture moves before the press is passed on, so that the drag and release that follow
    // reach the claimant as well. A wheel event has no such sequel.
    if (press)
        EventSystem::Get().RedirectMouseCapture(target, claimant);
    IView::PassEventToView(claimant, event);
    return true;
}

void LayoutView::SetPlainTextStyle(std::unique_ptr<IGraphicsTextStyle> style)
{
    m_textStyle = std::move(style);
    NeedsDisplay();
}

// The registry of object views serves printing and layout mode. In other modes lookups give null
// and SetView stores nothing, so callers must cope with null there. RemoveView works in any mode,
// which lets it drop entries left from before.
bool LayoutView::RegistryActive() const
{
    return IsPrinting() || (m_window && m_window->GetUserMode() == Vireo::DataEntryView::kLayoutMode);
}

IView* LayoutView::GetView(ObjectKey key, int16_t repetition) const
{
    if (!RegistryActive())
        return nullptr;
    auto it = m_objectViews.find({ key, repetition });
    return it == m_objectViews.end() ? nullptr : it->second;
}

IView* LayoutView::GetView(ObjectKey key, int16_t repetition, bool create)
{
    if (IView* view = GetView(key, repetition); view || !create)
        return view;
    const auto& layout = m_window ? m_window->GetLayout() : nullptr;
    const Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    LayoutViewBuilder* builder = m_controller ? m_controller->GetLayoutViewBuilder() : nullptr;
    if (!object || !builder)
        return nullptr;
    // Child views are created through the view of their container, so the chain is gathered
    // upwards and worked off from the outside in. For a field in a portal on a top-level panel it
    // holds field, portal, panel, and is visited as panel, portal, field.
    std::vector<const Vireo::LayoutObject*> chain;
    for (const Vireo::LayoutObject* o = object; o; o = layout->GetObjectStore().GetObject(o->GetContainer())) {
        chain.push_back(o);
        if (o->IsTopLevelObject())
            break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Popover views are made by their buttons' views, which this does not reach.
        if ((*it)->GetKind() == Vireo::LayoutObject::kPopover)
            break;
        // Containers are looked up at repetition 1; the repetition asked for matters just in the
        // final lookup. A container without a view ends the walk, and the result may then be null.
        auto* view = dynamic_cast<LayoutObjectView*>(GetView((*it)->GetKey(), 1));
        if (!view)
            break;
        // The flag below is read after the portal's layout, so child views which that layout may
        // have made are not made twice.
        if ((*it)->GetKind() == Vireo::LayoutObject::kPortal)
            view->LayoutComponentsIfNeeded(false);
        if (!(view->GetFlags() & LayoutObjectView::kChildViewsCreated))
            builder->CreateViewsForObjectChildren(*view, true, view->GetPartsView());
    }
    return GetView(key, repetition);
}

void LayoutView::SetView(ObjectKey key, int16_t repetition, IView* view)
{
    if (!RegistryActive())
        return;
    m_objectViews[{ key, repetition }] = view;
}

void LayoutView::RemoveView(const IView* view)
{
    auto it = std::find_if(m_objectViews.begin(), m_objectViews.end(),
        [view](const auto& entry) { return entry.second == view; });
    if (it != m_objectViews.end())
        m_objectViews.erase(it);
}

void LayoutView::RemoveAllLayoutChildren()
{
    // Pointers into the tree are cleared before the children go, so that code run during the
    // removal does not reach views on their way out through them. The row builder is emptied
    // before that, while the tree still stands.
    m_popoverAnchor = nullptr;
    if (m_controller)
        if (MultiRowViewBuilder* rows = m_controller->GetExistingMultiRowViewBuilder())
            rows->Clear();
    m_partsView = nullptr;
    m_frontLayers = nullptr;
    if (m_activePopover)
        m_activePopover->RemoveFromParent();
    m_activePopover = nullptr;
    RemoveAllChildren();
    m_objectViews.clear();
    for (auto& [key, cache] : m_componentViews) {
        auto it = cache.find(int(Vireo::TNStyle::kSelf));
        if (it != cache.end() && it->second)
            it->second->Release();
    }
    m_componentViews.clear();
    ViewSystem::ForceFlushAutoReleasedViews();
    Notify();
}

IView* LayoutView::GetActivePopoverView() const
{
    if (!m_window || !m_window->GetLayout())
        return nullptr;
    // The object store decides whether a popover is active. A view still held in m_activePopover
    // is not returned once the store has no active key.
    const bool active = m_window->GetLayout()->GetObjectStore().GetActivePopover() != Vireo::LayoutObject::kNoObjectKey;
    return active ? m_activePopover.get() : nullptr;
}

void LayoutView::SetActivePopoverView(IView* popover)
{
    m_activePopover = IViewReference(popover);
}

IView* LayoutView::GetActiveObjectView() const
{
    return m_controller ? m_controller->GetActiveObjectView() : nullptr;
}

ILayoutObjectViewDelegate* LayoutView::GetObjectViewDelegate() const
{
    return m_controller ? m_controller->GetObjectViewDelegate() : nullptr;
}

void LayoutView::StartAutoScrollTimer(LayoutViewController::TrackObjectType type)
{
    // Stopping first keeps it to one timer. It also resets m_trackedObject, so the new type must
    // be set after it.
    StopAutoScrollTimer();
    m_trackedObject = type;
    m_autoScrollTimer = AcquireTimer(0.1);
}

void LayoutView::StopAutoScrollTimer()
{
    if (!m_autoScrollTimer)
        return;
    ReleaseTimer(m_autoScrollTimer);
    m_autoScrollTimer = 0;
    m_trackedObject = LayoutViewController::kTrackNone;
}

bool LayoutView::IsTrackingDragForScrolling() const
{
    // A running timer with kTrackNone stands for a drag in browse mode; the same value without a
    // timer means that nothing is tracked.
    return m_autoScrollTimer && m_trackedObject == LayoutViewController::kTrackNone && m_window
        && m_window->GetUserMode() == Vireo::DataEntryView::kBrowseMode;
}

void LayoutView::OnTimer(uint64_t timerID)
{
    // Zero stands for no timer, so an ID of 0 must not match while auto scroll is off. Other
    // timers go to the base class.
    if (timerID && timerID == m_autoScrollTimer) {
        if (m_controller)
            m_controller->AutoScroll(m_trackedObject);
        return;
    }
    BaseBackedView::OnTimer(timerID);
}

bool LayoutView::OnDragTargetEntered(XInternalDragReference* drag)
{
    return m_controller && m_controller->OnDragTargetEntered(drag);
}

bool LayoutView::OnDragTargetUpdated(XInternalDragReference* drag)
{
    return m_controller && m_controller->OnDragTargetUpdated(drag);
}

bool LayoutView::OnDragTargetExited(XInternalDragReference* drag)
{
    return m_controller && m_controller->OnDragTargetExited(drag);
}

bool LayoutView::OnDragTargetDrop(XInternalDragReference* drag)
{
    return m_controller && m_controller->OnDragTargetDrop(drag);
}

bool LayoutView::CanBeDragTarget() const
{
    return m_window && m_window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
}

bool LayoutView::HandleDrag(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to, uint32_t modifiers)
{
    if (m_controller)
        m_controller->HandleDrag(from, to, modifiers);
    return true;
}

// The view's own handling comes first, then the controller's, which layout
// mode uses for selection and tracking.
void LayoutView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // The controller is asked first; the base class acts when there is none or when it answers
    // false. The mouse handlers below share this pattern.
    if (!m_controller || !m_controller->OnMouseDown(event))
        BaseBackedView::OnMouseDown(event);
}

void LayoutView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!m_controller || !m_controller->OnMouseUp(event))
        BaseBackedView::OnMouseUp(event);
}

void LayoutView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!m_controller || !m_controller->OnMouseDragBegin(event))
        BaseBackedView::OnMouseDragBegin(event);
}

void LayoutView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!m_controller || !event || !m_controller->HandleDrag(event->downLocation, event->location, event->modifiers))
        BaseBackedView::OnMouseDrag(event);
}

void LayoutView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    if (!m_controller || !m_controller->OnMouseDragEnd(event))
        BaseBackedView::OnMouseDragEnd(event);
}

bool LayoutView::OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event)
{
    if (m_controller && m_controller->OnKeyModifiersChanged(event))
        return true;
    return BaseBackedView::OnKeyModifiersChanged(event);
}

IView::CursorType LayoutView::GetDefaultCursor() const
{
    return m_controller ? m_controller->GetCursor() : BaseBackedView::GetDefaultCursor();
}

void LayoutView::SetBackgroundRect(const Vireo::CoordRect& rect)
{
    // An unchanged rectangle costs no new layout. A new one marks the background block and sets
    // the flag, and the work itself waits for LayoutComponentsIfNeeded.
    if (rect == m_backgroundRect)
        return;
    m_backgroundRect = rect;
    if (CSSBlockView* block = BackgroundBlock())
        block->SetNeedsLayout(true, true);
    m_needsComponentLayout = true;
}

Vireo::CoordRect LayoutView::GetBackgroundRect(bool) const
{
    // Page-sized layouts are not kept by the solution model: nothing to clamp to.
    return m_backgroundRect;
}

void LayoutView::ScheduleComponentLayout(bool layoutNeeded, bool styleChanged)
{
    if (m_background) {
        if (styleChanged)
            m_background->ObjectStyleChanged();
        if (CSSBlockView* block = BackgroundBlock())
            block->SetNeedsLayout(true, true);
    }
    m_needsComponentLayout = layoutNeeded;
}

void LayoutView::LayoutComponentsIfNeeded(bool schedule)
{
    if (schedule)
        ScheduleComponentLayout(true, true);
    if (!m_needsComponentLayout)
        return;
    // Cleared before the work, so a request made during the layout survives for the next call
    // instead of being wiped out at the end.
    m_needsComponentLayout = false;
    if (m_partsView)
        m_partsView->LayoutComponentsIfNeeded();
    UpdateLayoutBackground();
    NeedsDisplay();
}

void LayoutView::SetExplicitBounds(const Vireo::CoordRect& bounds)
{
    BaseBackedView::SetExplicitBounds(bounds);
    LayoutComponentsIfNeeded(true);
}

void LayoutView::DrawView(IGraphics& g, const Vireo::CoordRect& dirty)
{
    if (!m_window)
        return;
    const int16_t mode = m_window->GetUserMode();
    // A scale of zero or less counts as 1, which keeps the divisions defined. At scale 2 the line
    // is 0.5 wide and its center lies 0.25 below the parts, so its upper side meets their bottom
    // edge.
    const double scale = m_window->GetDataEntryScaleFactor() > 0 ? m_window->GetDataEntryScaleFactor() : 1.0;
    const double halfPixel = 0.5 / scale;
    const auto& layout = m_window->GetLayout();
    if (mode == Vireo::DataEntryView::kLayoutMode && layout && layout->GetLayoutAccess() != 1 && m_partsView) {
        g.SaveState();
        g.SetLineWidth(1 / scale);
        g.SetStrokeColor(kLayoutBottomEdgeColor);
        const double y = m_partsView->GetTotalHeight(false, true) + halfPixel;
        g.StrokeLine({ std::max(dirty.left, 0.0), y }, { dirty.Right(), y });
        g.RestoreState();
    }
    // On screen, preview gets a plain gray ground and no filler. The same mode while printing goes
    // on to the checks below.
    if (mode == Vireo::DataEntryView::kPreviewMode && !IsPrinting()) {
        g.SetFillColor(kPreviewBackgroundColor);
        g.FillRect(dirty);
        return;
    }
    if (m_suppressBackgrounds)
        return;
    const int16_t viewStyle = m_window->GetViewStyle();
    if (viewStyle == Vireo::DataEntryView::kTableView && mode != Vireo::DataEntryView::kLayoutMode)
        return;
    // What remains is printing, and list view on screen outside layout mode. A form on screen
    // stops here, while a printed form goes on to the filler.
    if (!IsPrinting() && !(viewStyle == Vireo::DataEntryView::kListView && mode != Vireo::DataEntryView::kLayoutMode))
        return;
    DrawFiller(g);
}

void LayoutView::DrawFiller(IGraphics& g)
{
    const auto& layout = m_window->GetLayout();
    if (!layout || !m_manager)
        return;
    Vireo::CoordRect rect { 0, 0, m_backgroundRect.width, 0 };
    if (IsPrinting()) {
        if (m_printArea.IsEmpty())
            return;
        rect.top = m_printArea.top;
        rect.height = m_printArea.height;
    } else {
        // The filler covers what lies below the rows.
        Vireo::CoordRect doc {};
        if (MultiRowViewBuilder* rows = m_controller ? m_controller->GetExistingMultiRowViewBuilder() : nullptr)
            if (MultiRowViewStackedViewProvider* provider = rows->GetProvider())
                doc = provider->GetDocumentBounds();
        // Without a row provider doc stays empty and the filler starts at 0. With rows ending at
        // 300 and a visible bottom of 800 it starts at 300 with a height of 500; rows ending at
        // 900 give -100, and nothing is drawn.
        rect.top = doc.Bottom();
        rect.height = GetVisibleBounds().Bottom() - rect.top;
    }
    if (rect.height <= 0)
        return;
    // The filler is drawn in the style of the body part, or of the printed part.
    const auto& parts = layout->GetPartList();
    int index = IsPrinting() && m_printedPart >= 0 ? m_printedPart : parts.FindPart(Vireo::LayoutPart::kBody);
    if (index < 0 || size_t(index) >= parts.Count())
        return;
    const Vireo::ObjectStyle& style = parts.GetPart(size_t(index)).GetStyle();
    const Vireo::TNTheme& theme = layout->GetTheme();
    RenderStyleContext context;
    context.userMode = m_window->GetUserMode();
    context.viewStyle = m_window->GetViewStyle();
    context.isObjectStyle = false;
    context.isPart = true;
    context.imageData = DSImageDataOf(&m_window->GetFileUser());
    RenderStyle self(rect, StyleValues::FromStyle(style, theme, 0, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal),
        Vireo::TNStyle::kSelf, kRenderBoxNormal, context);
    CSSBoxRenderer(g, self, false, true, false, false).RenderBox();
    // The inner border lies in the content rectangle of the outer box, so it can be built just
    // after self, and it is painted over it.
    RenderStyle inner(self.GetContentRect(),
        StyleValues::FromStyle(style, theme, 0, Vireo::TNStyle::kInnerBorder, Vireo::TNStyle::kNormal),
        Vireo::TNStyle::kInnerBorder, kRenderBoxNormal, context);
    CSSBoxRenderer(g, inner, false, true, false, false).RenderBox();
}

bool LayoutView::LayoutHasAutoresizingObject(bool* horizontal, bool* vertical) const
{
    // The answers are cleared here because the recursive search sets them to true but does not
    // reset them.
    if (horizontal)
        *horizontal = false;
    if (vertical)
        *vertical = false;
    if (!m_window || !m_window->GetLayout())
        return false;
    return DoesObjectInListHaveAutosizing(m_window->GetLayout()->GetObjectStore(), Vireo::LayoutObject::kNoObjectKey,
        horizontal, vertical, false);
}

bool LayoutView::DoesObjectInListHaveAutosizing(const Vireo::LayoutObjectStore& store, uint32_t container,
    bool* horizontal, bool* vertical, bool includePopovers)
{
    using O = Vireo::LayoutObject;
    bool result = false;
    // The search is over when something was found and the answers asked for are true; a null
    // pointer counts as not asked for. If the first object settles horizontal alone and both were
    // asked for, the loop goes on for vertical.
    auto decided = [&] { return result && (!horizontal || *horizontal) && (!vertical || *vertical); };
    for (auto key : store.GetChildren(container)) {
        const O* object = store.GetObject(key);
        if (!object)
            continue;
        if (!includePopovers && (object->GetKind() == O::kPopover || object->GetOwningPopover()))
            continue;
        // Anchored other than left only, or top only, it moves or resizes.
        const uint32_t anchors = object->GetConstrainedAutoresizingFlags();
        // Left with right, right alone and no anchor at all differ from left alone, so they count
        // as horizontal. The vertical test treats top and bottom the same way.
        if ((anchors & (O::kAnchorLeft | O::kAnchorRight)) != O::kAnchorLeft) {
            result = true;
            if (horizontal)
                *horizontal = true;
        }
        if ((anchors & (O::kAnchorTop | O::kAnchorBottom)) != O::kAnchorTop) {
            result = true;
            if (vertical)
                *vertical = true;
        }
        // The opposite of decided(): children are searched just while an answer is open. They get
        // the same pointers, so a nested object can fill in what is missing.
        const bool undecided = (horizontal && !*horizontal) || (vertical && !*vertical) || !result;
        if (undecided && !store.GetChildren(key).empty()
            && DoesObjectInListHaveAutosizing(store, key, horizontal, vertical, includePopovers))
            result = true;
        if (decided())
            break;
    }
    return result;
}

// ---- Printing: page breaks, shrinking and sliding ----

namespace {

// Visits the view and its descendants; the children of a view the visitor
// answers false for (a hidden one) are not visited.
void VisitShownViews(IView* view, const std::function<bool(IView*)>& visit)
{
    if (!visit(view))
        return;
    for (const auto& child : view->GetChildren())
        VisitShownViews(child.get(), visit);
}

bool IsPrintedObject(const LayoutObjectView& view)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object || (object->GetFlags() & Vireo::LayoutObject::kNonPrinting))
        return false;
    return object->GetHideCondition().empty() || view.IsObjectVisible(true);
}

void HideChildObjectsNotPrinted(IView* view)
{
    for (const auto& c : view->GetChildren()) {
        IView* child = c.get();
        auto* objectView = dynamic_cast<LayoutObjectView*>(child);
        const Vireo::LayoutObject* object = objectView ? objectView->GetLayoutObject() : nullptr;
        // A view hidden here is not searched further. Others, including views that belong to no
        // object, are passed through to reach objects nested deeper. Hide conditions are not
        // looked at, unlike in IsPrintedObject.
        if (object && (object->GetFlags() & Vireo::LayoutObject::kNonPrinting))
            child->SetVisible(false);
        else
            HideChildObjectsNotPrinted(child);
    }
}

}

void LayoutView::ProcessSubViewPageBreak(const Vireo::LayoutPart& part, double breakY)
{
    (void)part;
    if ((m_printFlags & kBlankForm) || !m_partsView)
        return;
    // Visibility is read after the object has handled the break, so a hidden object still gets the
    // call itself while its descendants do not.
    VisitShownViews(m_partsView, [breakY](IView* view) {
        if (auto* objectView = dynamic_cast<LayoutObjectView*>(view))
            objectView->ProcessSubViewPageBreak(breakY);
        return view->IsVisible();
    });
}

void LayoutView::CalculateTextPageBreak(const IPageBreakFunctor& functor)
{
    if ((m_printFlags & kBlankForm) || !m_partsView)
        return;
    VisitShownViews(m_partsView, [&functor](IView* view) {
        // A hidden view is turned away before its text is checked, in contrast to
        // ProcessSubViewPageBreak.
        if (!view->IsVisible())
            return false;
        if (auto* objectView = dynamic_cast<LayoutObjectView*>(view); objectView && objectView->ShouldTextPageBreak())
            objectView->CheckTextPageBreak(functor);
        return true;
    });
}

bool LayoutView::CheckTextLine(const IPageBreakFunctor& functor, const IView& view, double top, double bottom) const
{
    // Line positions in the given view are converted to this view and shifted by the page break
    // origin. With an origin of 700, a line that lies at 20 to 34 in this view is checked as 720
    // to 734.
    return functor.CheckPageBreak(m_pageBreakOrigin + view.ConvertPointToView({ 0, top }, this).y,
        m_pageBreakOrigin + view.ConvertPointToView({ 0, bottom }, this).y);
}

void LayoutView::CalculateShrinkage(DSDocSlideMgr& slideMgr, const Vireo::LayoutPart& part)
{
    if ((m_printFlags & kBlankForm) || !m_partsView || !m_window)
        return;
    // A table's rows keep their height.
    if (m_window->ShowsTableRows() && part.GetType() == Vireo::LayoutPart::kBody)
        return;
    const auto& layout = m_window->GetLayout();
    // Objects that start at or beyond the layout width take no part. With a width of 600, one at
    // 599 counts and one at 600 does not.
    const double rightLimit = layout ? layout->GetLayoutWidth() : 0;
    for (const auto& child : m_partsView->GetChildren()) {
        auto* view = dynamic_cast<LayoutObjectView*>(child.get());
        const Vireo::LayoutObject* object = view ? view->GetLayoutObject() : nullptr;
        if (!object || !object->IsTopLevelObject() || object->GetBounds().left >= rightLimit)
            continue;
        if (IsPrintedObject(*view)) {
            // An earlier ApplySlidingShrinkingAndHiding may have hidden the view, so it is shown
            // again before it reports.
            view->SetVisible(true);
            view->InformSlideMgrOfShrinkability(slideMgr);
            continue;
        }
        // An unprinted object that does not slide is not reported, so its space is not given up.
        if (!(object->GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
            continue;
        // Not printed: a sliding object gives up its whole frame.
        const Vireo::XRect& b = object->GetBounds();
        const Vireo::CoordRect frame { double(b.left), double(b.top), double(b.Width()), double(b.bottom - b.top) };
        slideMgr.ShrinkUpdate(*object, 1, frame, frame.width, frame.height, false, false);
    }
    // The deltas build on the reports made in the loop, so this comes last. A part with top 100
    // and height 50 passes 150 as its bottom.
    slideMgr.CalcSlideDeltas(double(part.GetTop()) + double(part.GetHeight()), part.IsFixedPart());
}

void LayoutView::ApplySlidingShrinkingAndHiding(DSDocSlideMgr& slideMgr)
{
    if (!m_partsView)
        return;
    for (const auto& child : m_partsView->GetChildren()) {
        auto* view = dynamic_cast<LayoutObjectView*>(child.get());
        const Vireo::LayoutObject* object = view ? view->GetLayoutObject() : nullptr;
        if (!object)
            continue;
        // Hiding applies to any object view directly under the parts view, while the steps further
        // down are for top-level objects.
        if (!IsPrintedObject(*view)) {
            view->SetVisible(false);
            continue;
        }
        if (!object->IsTopLevelObject())
            continue;
        // On a blank form CalculateShrinkage returns before it reports anything, so no adjustments
        // are applied; nested non-printing objects are hidden instead.
        if (m_printFlags & kBlankForm)
            HideChildObjectsNotPrinted(view);
        else
            view->ApplySlideMgrAdjustments(slideMgr);
    }
}

std::string LayoutView::DebugStr() const
{
    std::string s = BaseBackedView::DebugStr();
    if (!IsPrinting())
        return s + " isPrinting: NO";
    s += " isPrinting: YES page#: " + std::to_string(m_pageNumber);
    if (m_printFlags & kBlankForm) {
        s += " blank-form: ";
        // With both field flags set, boxed-fields wins, as it is tested first.
        s += (m_printFlags & kBoxedFields) ? "boxed-fields"
            : (m_printFlags & kUnderlinedFields) ? "underline-fields" : "as-formatted";
    }
    return s;
}
