/*
 * Repeats a put-off focus move against the window as it stands when the action runs. The first
 * constructor records the press, the target, the scroll position and the layout key. PerformAction
 * scrolls back to that position, hit-tests the recorded location and compares what it finds with
 * the target. It then leaves the active object, goes to the target by key, or replays the click
 * when the target still lies there. If a trigger is pending again, it hands the script runtime a
 * copy of itself, made by the copy constructor.
 */
#include "AOGotoObjectTrigger.h"

#include "browse/ActiveObjectView.h"
#include "MouseEventTrigger.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/TNDocWindow.h"

#include "Lattice/IEvent.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ScrollView.h"
#include "Trellis/ActiveObjectState.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"

namespace {

constexpr int32_t kButtonKind = 10;
constexpr int16_t kPartTypeLeavesObject = 11;

// Null when the window is no TNDocWindow, has no layout view, or that view has no ScrollView above
// it. Callers then leave the scrolling out.
ScrollView* LayoutScrollView(Vireo::TNWindowModel& window)
{
    auto* doc = dynamic_cast<TNDocWindow*>(&window);
    DocViewController* controller = doc ? doc->GetDocViewController() : nullptr;
    LayoutView* layout = controller ? controller->GetLayoutView() : nullptr;
    if (!layout)
        return nullptr;
    return dynamic_cast<ScrollView*>(layout->GetAncestorView([](IView* v) { return dynamic_cast<ScrollView*>(v) != nullptr; }));
}

template <typename T>
T* OwningView(IView* hit)
{
    // The hit view itself counts before its ancestors. A null hit returns here too, so the
    // ancestor search below has a view to start from.
    if (auto* t = dynamic_cast<T*>(hit); t || !hit)
        return t;
    return dynamic_cast<T*>(hit->GetAncestorView([](IView* v) { return dynamic_cast<T*>(v) != nullptr; }));
}

}

// Without both an event and a view the place fields keep their defaults, and only the target,
// scroll position and layout key are recorded.
AOGotoObjectTrigger::AOGotoObjectTrigger(ActiveObjectView* view, const Vireo::ViewTargetDescriptor& target,
    IView* eventView, const IMouseEvent* event)
    : m_view(view)
    , m_target(target)
    , m_layoutKey(target.window ? target.window->GetLayoutKey() : 0)
{
    if (event && eventView) {
        m_topView = eventView->GetTopMostView()->GetViewID();
        m_location = event->rootLocation;
        m_modifiers = event->modifiers;
        m_hasMouseDown = event->GetType() == IEvent::kMouseDown;
        m_button = event->button;
        if (m_hasMouseDown)
            m_pseudoEvent = TNPseudoIMouseDownEvent::CreateEvent(static_cast<const IMouseButtonDownEvent*>(event));
    }
    if (ScrollView* scroll = target.window ? LayoutScrollView(*target.window) : nullptr)
        m_scroll = scroll->GetScrollPosition();
}

// The pseudo event is held by a unique_ptr, so the copy builds one of its own from the other's.
AOGotoObjectTrigger::AOGotoObjectTrigger(const AOGotoObjectTrigger& other)
    : Vireo::TriggerAction(other)
    , m_view(other.m_view)
    , m_topView(other.m_topView)
    , m_location(other.m_location)
    , m_modifiers(other.m_modifiers)
    , m_hasMouseDown(other.m_hasMouseDown)
    , m_button(other.m_button)
    , m_pseudoEvent(TNPseudoIMouseDownEvent::CreateEvent(other.m_pseudoEvent.get()))
    , m_target(other.m_target)
    , m_scroll(other.m_scroll)
    , m_layoutKey(other.m_layoutKey)
{
}

void AOGotoObjectTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    // Object keys and scroll position were taken from the recorded layout, so under another layout
    // the action does nothing.
    if (window.GetLayoutKey() != m_layoutKey)
        return;
    IViewReference top(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(m_topView));
    if (top)
        if (ITopLevelViewBackEnd* backEnd = top->GetTopLevelBackEnd())
            backEnd->DoPreEventDispatchBehavior();
    Vireo::ActiveObjectState state(window);
    Vireo::LayoutObject::Key key = m_target.objectKey;

    // The recorded place means the same again at the recorded scroll position.
    IView::weak_ptr<ScrollView> scroll(LayoutScrollView(window));
    const Vireo::CoordPoint remembered = scroll ? scroll->GetScrollPosition() : Vireo::CoordPoint {};
    if (scroll)
        scroll->ScrollTo(m_scroll, false);
    auto* doc = dynamic_cast<TNDocWindow*>(&window);
    if (doc) {
        // Held-back notifications go out before the hit test, which would otherwise judge views
        // that do not show the latest changes.
        doc->GetConsolidator().NeedsToUpdateMultiRowView(false);
        doc->GetConsolidator().ClearPendingScroll();
        doc->GetConsolidator().SendPendingNotifications(true);
    }

    // What lies at the recorded place now.
    IView* hit = top ? top->GetViewHit(m_location) : nullptr;
    PartsView* parts = OwningView<PartsView>(hit);
    LayoutObjectView* objectView = OwningView<LayoutObjectView>(hit);
    if (objectView && objectView->GetBehavior() && objectView->GetBehavior()->IsTableViewEmptyObject())
        objectView = nullptr;
    const Vireo::LayoutObject* object = objectView ? objectView->GetLayoutObject() : nullptr;
    // A press on the empty part of row 4 has row offset 4 and kNoObjectKey: it matches if the
    // parts view hit has offset 4 and no object is found there.
    bool samePlace = parts && parts->GetRecOffset() == m_target.rowOffset
        && (object ? object->GetKey() == key : key == Vireo::LayoutObject::kNoObjectKey);

    if (!samePlace && m_target.kindCode == kButtonKind && m_view) {
        const auto& layout = window.GetLayout();
        if (const Vireo::LayoutObject* button = layout ? layout->GetObjectStore().GetObject(key) : nullptr)
            m_view->GetHandler().DoButtonPress(*button);
    }

    Vireo::Error e;
    if (m_target.ResolveFocusChange(state, key)) {
        // When the target is still in place no GotoObject is needed, as the replayed click below
        // makes the move. A negative row offset is passed on as no row.
        if (m_target.partType == kPartTypeLeavesObject || (m_target.isCurrentRow && m_target.kindCode == 0))
            e = window.GetDataEntryModel().ExitObject(false);
        else if (!samePlace)
            e = window.GetDataEntryModel().GotoObject(key, m_target.repetition, m_target.portalRow,
                m_target.rowOffset >= 0 ? std::optional<int64_t>(m_target.rowOffset) : std::nullopt,
                m_pseudoEvent.get(), Vireo::TNStyle::kNormal);
    }
    // A pending trigger only postpones the move, so it is reported as 0, not as an error.
    LayoutObjectBehavior::ReportError(window, e.Code() == Vireo::ScriptRuntimeBase::kErrTriggerPending ? 0 : e.Code());

    if (e.Code() == Vireo::ScriptRuntimeBase::kErrTriggerPending) {
        if (Vireo::ScriptRuntimeBase* runtime = doc ? doc->GetScriptRuntime() : nullptr) {
            Vireo::ActiveObjectState now(window);
            runtime->CaptureTriggerAction(std::make_unique<AOGotoObjectTrigger>(*this), &now, true);
        }
    } else if (!e && samePlace) {
        MouseEventTrigger::ReplayClick(top.get(), m_location, m_button, m_modifiers, m_hasMouseDown,
            IView::AnyMouseButtonDown());
    }
    // The weak pointer is empty if the scroll view went away during the steps above. With button 1
    // the view stays at the recorded position.
    if (ScrollView* view = scroll.get(); view && m_button != 1)
        view->ScrollTo(remembered, false);
    if (doc)
        doc->GetConsolidator().NeedsToUpdateMultiRowView(false);
}
