/*
 * Puts the object being edited in a browse or layout window on screen. The view that draws the
 * object (m_source) is hidden and a clone of it (m_clone) is placed inside this view, which moves
 * into whichever popover, portal or layout holds the source; one shared text view is moved into
 * the clone when there is text to edit. Clicks are seen first by the event hook, which may leave
 * the current object before they go on. EnterObjectImpl then asks the data entry model to change
 * objects, and MakeActiveView brings the screen into line. When a trigger script has to run first,
 * the click or go-to is handed to the script runtime to be done later.
 */
#include "browse/ActiveObjectView.h"

#include "docwindow/CVColumnHeaderLayoutObjectView.h"

#include "DesignSurface/IActiveObjectViewHost.h"
#include "Lattice/AccessibilityObject.h"

#include "AOGotoObjectTrigger.h"
#include "browse/ActiveObject.h"
#include "docwindow/ActiveTextInterface.h"
#include "browse/BRWS.h"
#include "browse/FieldBoundaryView.h"
#include "GestureEventTrigger.h"
#include "MouseEventTrigger.h"

#include "browse/ActiveTextView.h"
#include "browse/FieldTextDrop.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/IActiveObjectViewHost.h"
#include "Lattice/AccessibilityObject.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/OptionFieldLayoutObjectView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/TextLayoutObjectView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XKeyState.h"
#include "text/TextContentView.h"
#include "framework/XTextInputEvent.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/ViewSystem.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/ActiveObjectState.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/ViewTargetDescriptor.h"

namespace {

using DEV = Vireo::DataEntryView;
using Key = Vireo::LayoutObject::Key;
// Returned by ExitObject and GotoObject when a script must run before the move can finish. Callers
// here respond by handing the interrupted action to the runtime, not by reporting an error.
constexpr int16_t kTriggerPending = Vireo::ScriptRuntimeBase::kErrTriggerPending;
// Result of EnterObjectImpl when the view it was asked to enter no longer exists, or has left the
// view tree, once the go-to returns.
constexpr int16_t kTargetVanished = 3;
constexpr int32_t kButtonKind = 10;
constexpr int16_t kNoPartType = 9;
constexpr int32_t kNoticeFocusChanged = 2;

// Presses and releases are left out because the hook treats them separately; the kinds listed here
// are simply let through or withheld according to m_passEvents.
bool IsPointerEvent(IEvent::Type type)
{
    switch (type) {
    case IEvent::kMouseMove:
    case IEvent::kMouseDragBegin:
    case IEvent::kMouseDrag:
    case IEvent::kMouseDragEnd:
    case IEvent::kMouseEnter:
    case IEvent::kMouseLeave:
    case IEvent::kScrollWheel:
        return true;
    default:
        return false;
    }
}

// The search starts at the view itself, so a caller that wants a true ancestor must pass
// GetParent(). Null yields nullptr.
template <typename T>
T* Owning(IView* view)
{
    for (IView* v = view; v; v = v->GetParent())
        if (auto* t = dynamic_cast<T*>(v))
            return t;
    return nullptr;
}

// Where the layout object lies in the layout's part list, or -1.
int16_t PartIndexOf(const Vireo::TNWindowModel& window, const Vireo::LayoutObject& object)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return -1;
    // Only the top edge decides: an object that begins in one part and reaches down into the next
    // belongs to the first.
    const int index = layout->GetPartList().PartAt(object.GetBounds().top);
    return int16_t(index);
}

Vireo::ScriptRuntimeBase* Runtime(TNDocWindow& window) { return window.GetScriptRuntime(); }

// A go-to a trigger script holds back waits for it; under a panel switch's
// script, what was switched is handed on to the trigger queued first.
void CaptureGotoAndRelay(Vireo::ScriptRuntimeBase& runtime, std::unique_ptr<AOGotoObjectTrigger> trigger,
    Vireo::ActiveObjectState& state)
{
    // The trigger is owned by the runtime from here on. The relay is done only when the active and
    // the bottom queued trigger states both exist and differ, so a state is not relayed to itself.
    runtime.CaptureTriggerAction(std::move(trigger), &state, true);
    Vireo::TriggerState* active = runtime.GetActiveTriggerState();
    Vireo::TriggerState* bottom = runtime.BottomQueuedTriggerState();
    if (active && bottom && active != bottom)
        active->RelayOnPanelSwitchedInfo(*bottom);
}

}

ActiveObjectView::ActiveObjectView(TNDocWindow& window)
    : m_window(window)
    , m_handler(window)
    , m_mapper(std::make_unique<Vireo::DBFontMapper>(window.GetFileUser().GetFile()))
    , m_activeText(new ActiveTextView(*m_mapper))
{
    m_activeText->Init(this);
    m_activeText->SetTextViewDelegate(this);
    // Paired with RemoveEventHook in the destructor. The view starts hidden because there is no
    // clone to show until MakeActiveView places one.
    EventSystem::Get().AddEventHook(this);
    SetVisible(false);
}

ActiveObjectView::~ActiveObjectView()
{
    // The hook goes first so that no event reaches a view that is partly taken down; the layout
    // view is then unregistered, which stops its calls to Update.
    EventSystem::Get().RemoveEventHook(this);
    SetLayoutView(nullptr);
    if (m_clone)
        m_clone->Uninstall();
}

void ActiveObjectView::Init(LayoutView& layoutView, IActiveTextViewDelegate* delegate)
{
    SetLayoutView(&layoutView);
    m_activeText->SetTextInputDelegate(delegate);
}

// The input delegate is set again on each call, so the text-input methods below, which come
// through here, use the window's present controller even if it has changed since Init.
ActiveTextView& ActiveObjectView::TextInput() const
{
    m_activeText->SetTextInputDelegate(m_window.GetDocViewController());
    return *m_activeText;
}

void ActiveObjectView::SetLayoutView(LayoutView* view)
{
    LayoutView* old = m_layoutView.get();
    // Without this early return, setting the same view twice would unregister and register it
    // again. Registering is what makes the layout view's notices arrive in Update.
    if (old == view)
        return;
    if (old)
        old->UnRegister(this);
    m_layoutView = view;
    if (view)
        view->Register(this, true, nullptr);
}

LayoutView* ActiveObjectView::GetLayoutView() const { return m_layoutView.get(); }

ActiveObject* ActiveObjectView::GetActiveObject() const { return BRWS_GetActive(m_window); }

FieldBoundaryView* ActiveObjectView::GetBoundaryView() const { return dynamic_cast<FieldBoundaryView*>(m_boundary.get()); }

// Hooked events

bool ActiveObjectView::OnHookedEvent(IView* target, const IEvent& event)
{
    // The view under the event is kept in a member for the handlers below and put back afterwards,
    // so a nested hooked event leaves the outer one's view intact. The reference keeps this object
    // alive for that last write, even if handling the event removes it from its parent.
    IView* previous = std::exchange(m_eventView, target);
    IViewReference keep(this);
    const bool pass = OnHookedEvent(&event);
    m_eventView = previous;
    // The two overloads have opposite senses: the inner one returns true to let the event pass,
    // this one returns true when it was withheld.
    return !pass;
}

bool ActiveObjectView::OnHookedEvent(const IEvent* event)
{
    if (!event)
        return true;
    LayoutView* layout = GetLayoutView();
    // With nothing edited and no popover open there is nothing to guard. m_passEvents is tested
    // too because a withheld press may already have ended the edit, and its release must still be
    // caught below.
    if (!m_source && m_passEvents && !(layout && layout->GetActivePopoverView()))
        return true;
    const IEvent::Type type = event->GetType();
    if (type == IEvent::kMouseUp) {
        // This release belongs to a press that was withheld, so it is swallowed as well, and
        // events flow again from the next one.
        if (!m_passEvents) {
            m_passEvents = true;
            return false;
        }
        return HookMouseEvent(*event, false);
    }
    if (type == IEvent::kMouseDown)
        return HookMouseEvent(*event, true);
    // Between a withheld press and its release, moves and drags are withheld too, so no view sees
    // a drag without its beginning.
    if (IsPointerEvent(type))
        return m_passEvents;
    if (type == IEvent::kGesture)
        return HookGesture(static_cast<const IGestureEvent&>(*event));
    return true;
}

bool ActiveObjectView::HookGesture(const IGestureEvent& event)
{
    LayoutView* layout = GetLayoutView();
    IView* popover = layout ? layout->GetActivePopoverView() : nullptr;
    // Only a gesture outside an open popover, and not in layout mode, has to leave the object
    // first; a gesture on the popover or within it passes untouched.
    if (m_window.GetUserMode() == DEV::kLayoutMode || !popover || (m_eventView && (m_eventView == popover || m_eventView->IsDescendantOf(popover))))
        return true;
    Vireo::Error e = m_window.GetDataEntryModel().ExitObject(true);
    if (e.Code() == kTriggerPending)
        if (Vireo::ScriptRuntimeBase* runtime = Runtime(m_window))
            runtime->CaptureTriggerAction(std::make_unique<GestureEventTrigger>(m_eventView, event), nullptr, true);
    // Any error holds the gesture back, a pending trigger included; in that case the copy captured
    // above is what carries it out later.
    return !e;
}

// Decides whether a press or release goes on to its view (true) or stops here (false). A press
// outside the edit first leaves the object through the model, and is then withheld, passed on, or
// replayed against a rebuilt view tree.
bool ActiveObjectView::HookMouseEvent(const IEvent& event, bool down)
{
    // Made before the object is left, while the event and its view are at hand. It is used in one
    // of two ways: given to the runtime if a script intervenes, or performed at the end after the
    // rebuild.
    std::unique_ptr<MouseEventTrigger> trigger = down
        ? std::make_unique<MouseEventTrigger>(m_eventView, static_cast<const IMouseButtonDownEvent&>(event))
        : std::make_unique<MouseEventTrigger>(m_eventView, static_cast<const IMouseButtonUpEvent&>(event));
    IView* targetView = nullptr;
    IActiveObjectViewEventTarget* target = nullptr;
    // The nearest view up the chain that implements the target interface speaks for the click, so
    // a plain subview defers to the object that contains it.
    for (IView* v = m_eventView; v && !target; v = v->GetParent())
        if ((target = dynamic_cast<IActiveObjectViewEventTarget*>(v)))
            targetView = v;
    const bool accepts = target && target->CanAcceptEvent(&event);
    const int16_t mode = m_window.GetUserMode();
    // Only a press can leave the object, and only if its target does not claim the event. The
    // layout-mode test below adds a case in which a claim is overridden: clicking another text
    // object ends the present text edit.
    bool exitFirst = down && !accepts && !IsInOrphanedHierarchy();
    // The press that began the edit still holds the mouse on the source view.
    if (mode == DEV::kLayoutMode && m_clone && targetView && targetView != m_clone.get() && targetView != m_source.get()
        && dynamic_cast<FieldTextView*>(targetView) == nullptr && dynamic_cast<LayoutObjectView*>(targetView)
        && static_cast<LayoutObjectView*>(targetView)->GetObjectKind() == Vireo::LayoutObject::kText)
        exitFirst = true;
    // A click into the object being edited goes to it untouched.
    if ((targetView && dynamic_cast<LayoutObjectView*>(targetView) && HostsView(*targetView))
        || (m_eventView && HostsView(*m_eventView)))
        return true;

    bool holdBack = false;
    // Tells a refused exit from the ordinary reasons to hold back: after a failure the popover
    // tests below are skipped, so the press is withheld wherever it fell.
    bool exitFailed = false;
    if (exitFirst && m_source) {
        // A click elsewhere leaves the object, keeping its edit.
        Vireo::Error e = m_window.GetDataEntryModel().ExitObject(true);
        if (e.Code() == kTriggerPending) {
            if (Vireo::ScriptRuntimeBase* runtime = Runtime(m_window))
                runtime->CaptureTriggerAction(std::move(trigger), nullptr, true);
            holdBack = true;
        } else if (e) {
            LayoutObjectBehavior::ReportError(m_window, e.Code());
            holdBack = true;
            exitFailed = true;
        } else {
            // After a clean exit, a press on an unclaimed spot in a form gives !(false || false),
            // so it is withheld together with its release. In table view it gives !(false ||
            // true), so the press goes on and is replayed below.
            holdBack = !(accepts || m_window.IsTableView());
        }
    } else if (!down && !accepts && m_source) {
        // A release nobody claims is kept from the view under it while an object is edited;
        // m_passEvents is left as it was.
        return false;
    }

    LayoutView* layout = GetLayoutView();
    IView* popover = layout ? layout->GetActivePopoverView() : nullptr;
    // Comes before the holdBack test on purpose: a press on the open popover, or outside the
    // visible part of the layout, goes through even if the exit above asked to withhold it.
    if (mode != DEV::kLayoutMode && !exitFailed && down && popover) {
        const Vireo::CoordPoint inPopover = popover->ConvertPointFromView(event.rootLocation, nullptr);
        if ((m_eventView && (m_eventView == popover || m_eventView->IsDescendantOf(popover))) || popover->HitTest(inPopover))
            return true;
        const Vireo::CoordRect visible = layout->GetVisibleBounds();
        const Vireo::CoordPoint p = layout->ConvertPointFromView(event.rootLocation, nullptr);
        // The right and bottom edges are exclusive. With a visible area from 0 to 100 across, x =
        // 99 counts as inside, while x = 100 is outside and the press passes.
        if (!(p.x >= visible.left && p.y >= visible.top && p.x < visible.Right() && p.y < visible.Bottom()))
            return true;
    }

    if (holdBack) {
        // Stays false until the matching release arrives, so the moves and drags in between are
        // withheld with the press.
        m_passEvents = false;
        return false;
    }
    m_passEvents = true;
    if (exitFirst && mode != DEV::kLayoutMode) {
        // The click lands where it went down in the tree as it is now.
        m_window.RebuildLayoutViewIfNeeded();
        if (trigger)
            trigger->PerformAction(m_window);
        return false;
    }
    return true;
}

// Entering and leaving objects

int32_t ActiveObjectView::EnterObject(LayoutObjectView& view, const IEvent* event, int64_t portalRow,
    Vireo::TNStyle::State state)
{
    return EnterObjectImpl(&view, event, portalRow, state).Code();
}

// For a press on the bare background of a part: there is no object or portal row, and the record
// is taken from the parts view.
int32_t ActiveObjectView::EnterObject(PartsView& view, const IEvent* event)
{
    return EnterObjectImpl(&view, event, 0, Vireo::TNStyle::kNormal).Code();
}

// Leaving is entering nothing: the null view makes EnterObjectImpl ask the model to go to
// kNoObjectKey.
Vireo::Error ActiveObjectView::ExitObject(const IEvent* event)
{
    return EnterObjectImpl(nullptr, event, 0, Vireo::TNStyle::kNormal);
}

void ActiveObjectView::DismissPopoverOutside(IView* view, const IEvent* event)
{
    LayoutView* lv = GetLayoutView();
    auto* popover = lv && event ? dynamic_cast<PopoverLayoutObjectView*>(lv->GetActivePopoverView()) : nullptr;
    // The view the popover points at counts as inside, so clicking it does not dismiss the popover
    // here. Calls without an event leave the popover alone as well.
    if (!popover || (view && (view == popover || view->IsDescendantOf(popover) || view == popover->GetTargetView())))
        return;
    // A press on the popover itself, passed on to the row it belongs to.
    if (dynamic_cast<const IMouseEvent*>(event) && popover->HasEventPriority(event, Vireo::CoordPoint { -1, -1 }))
        return;
    popover->DismissPopover();
}

// Turns a view into an object key, part and row, lets ResolveFocusChange decide whether there is
// anything to do, asks the model for the move, and only then touches the edit view. An empty error
// is also returned when no move was needed.
Vireo::Error ActiveObjectView::EnterObjectImpl(IView* view, const IEvent* event, int64_t portalRow,
    Vireo::TNStyle::State state)
{
    Vireo::Error result;
    // The clone already shows the object being edited, so entering it without an event changes
    // nothing.
    if (!event && view && view == m_clone.get())
        return result;
    const auto* down = event && event->GetType() == IEvent::kMouseDown ? static_cast<const IMouseButtonDownEvent*>(event) : nullptr;
    auto* objectView = dynamic_cast<LayoutObjectView*>(view);
    PartsView* parts = objectView ? objectView->GetPartsView() : Owning<PartsView>(view);
    // True for a null view, and also for a view that is neither a layout object nor inside a part;
    // both are treated as leaving the current object.
    const bool noView = !parts && !objectView;
    // The layout view is attached on first use, taken from whichever view is being entered.
    if (!noView && !GetLayoutView()) {
        LayoutView* layout = objectView ? objectView->GetLayoutView() : parts->GetLayoutView();
        if (layout)
            Init(*layout, m_window.GetDocViewController());
    }
    DismissPopoverOutside(view == m_clone.get() ? GetOriginalView() : view, event);
    if (down && down->button == 0 && !objectView && m_source) {
        // The pop-up menu field being edited takes no clicks itself: one
        // inside it shows its menu again rather than leaving it.
        ActiveObject* active = GetActiveObject();
        const Vireo::CoordPoint at = m_source->ConvertPointFromView(event->rootLocation, nullptr);
        const Vireo::CoordRect bounds = m_source->GetBounds();
        if (active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActivePopupMenu && at.x >= bounds.left
            && at.x < bounds.Right() && at.y >= bounds.top && at.y < bounds.Bottom()) {
            active->SetFlag(Vireo::ActiveObjectBase::kFlagOpenPopupAtIdle, true);
            return result;
        }
    }

    // The row and part of the target.
    const Vireo::LayoutObject* object = objectView ? objectView->GetLayoutObject() : nullptr;
    Key key = Vireo::LayoutObject::kNoObjectKey;
    int16_t partIndex = -1;
    // Row offsets count from 1 while the cursor counts from 0: cursor 4 gives offset 5. Zero means
    // there is no current row and is later passed to the model as no row at all.
    int64_t rowOffset = m_window.GetCurrentRowKey() ? m_window.GetCursor() + 1 : 0;
    if (object) {
        partIndex = PartIndexOf(m_window, *object);
        key = object->GetKey();
        // In a view that shows several records the clicked one need not be the current one, so the
        // parts view's own record offset replaces the cursor's.
        if (parts)
            rowOffset = parts->GetRecOffset();
    } else if (parts && !parts->GetPartIndexes().empty()) {
        // A press on bare background stands for the first part the view shows. The key stays
        // kNoObjectKey.
        partIndex = parts->GetPartIndexes().front();
        rowOffset = parts->GetRecOffset();
    }

    // Built before the go-to runs; the same state is handed to CaptureGotoAndRelay if a script
    // holds the move up.
    Vireo::ActiveObjectState activeState(m_window);
    Vireo::ViewTargetDescriptor target(m_window);
    if (!noView && partIndex != -1) {
        const auto& layout = m_window.GetLayout();
        const auto& partList = layout->GetPartList();
        target.rowOffset = rowOffset;
        target.isCurrentRow = rowOffset == m_window.GetCursor() + 1;
        // The index is checked against the part count because PartIndexOf returns whatever the
        // layout answers; out of range it falls back to kNoPartType.
        target.partType = size_t(partIndex) < partList.Count() ? int16_t(partList.GetPart(size_t(partIndex)).GetType()) : kNoPartType;
        target.field16 = -1;
        target.repetition = objectView && objectView->GetBehavior() ? objectView->GetBehavior()->GetRepetition() : 1;
        target.objectKey = key;
        target.portalRow = portalRow;
        if (portalRow > 0) {
            const ActiveObject* active = GetActiveObject();
            // Moving from portal row 2 to row 3 counts as a change; another field in row 3 does
            // not. With no active object, any row counts as changed.
            target.portalRowChanged = !(active && active->GetPortalRow() == portalRow);
        }
        if (object)
            target.kindCode = object->GetKind() == Vireo::LayoutObject::kButton ? kButtonKind : object->GetKind();
    }

    // Starts as the clicked object's key and goes through ResolveFocusChange. From here on the
    // move and the check on the active object use this key, not the original one.
    Key resolved = key;
    if (!target.ResolveFocusChange(activeState, resolved)) {
        // The focus stays where it is, but the edit may still have to be shown on this view if its
        // behavior reports it as the active object.
        if (objectView && objectView->GetBehavior() && objectView->GetBehavior()->IsActiveObject(false))
            MakeActiveView(objectView, event, true);
        return result;
    }

    std::unique_ptr<MouseEventTrigger> trigger = down && m_eventView ? std::make_unique<MouseEventTrigger>(m_eventView, *down)
        : down && view ? std::make_unique<MouseEventTrigger>(view, *down) : nullptr;
    // A go-to can rebuild the view tree and destroy the view, so the raw pointers may not be used
    // afterwards until this has been checked.
    const IView::weak_ptr<> viewAlive(view);
    Vireo::DataEntryModel& model = m_window.GetDataEntryModel();
    if (noView) {
        result = model.GotoObject(Vireo::LayoutObject::kNoObjectKey, 1, 0, std::nullopt, nullptr, Vireo::TNStyle::kNormal);
    } else if (event) {
        // Set before the go-to, so that text which becomes active during it does not select or
        // scroll under a mouse button that is still down.
        if (TextView* text = m_activeText->GetTextView())
            text->SetHoldSelectionAndScrollingUntilMouseUpOrDrag(true);
        result = model.GotoObject(resolved, target.repetition, portalRow,
            target.rowOffset > 0 ? std::optional<int64_t>(target.rowOffset) : std::nullopt, event, state);
    }

    // The order matters: the weak pointer is tested first, so objectView is not dereferenced once
    // the view is gone.
    const bool vanished = objectView
        && (!viewAlive || objectView->IsInOrphanedHierarchy() || !objectView->GetLayoutObjectFresh());
    // Takes precedence over whatever the go-to returned. The press is performed again so that it
    // reaches the view now at that place, and the caller is told that its own view is no longer
    // usable.
    if (vanished) {
        result = Vireo::Error(kTargetVanished);
        if (trigger)
            trigger->PerformAction(m_window);
    } else if (result.Code() == kTriggerPending) {
        const IMouseEvent* mouse = event && (event->GetType() == IEvent::kMouseDown || event->GetType() == IEvent::kMouseUp)
            ? static_cast<const IMouseEvent*>(event) : nullptr;
        if (Vireo::ScriptRuntimeBase* runtime = Runtime(m_window))
            CaptureGotoAndRelay(*runtime,
                std::make_unique<AOGotoObjectTrigger>(this, target, m_eventView ? m_eventView : view, mouse), activeState);
    } else if (!result) {
        // Fetched again here because the go-to may have changed which object is active.
        ActiveObject* active = GetActiveObject();
        if (object && active && active->GetObjectKey() == resolved) {
            if (down && down->button == 1) {
                // The secondary button keeps the selection and shows the field's menu.
                MakeActiveView(objectView, event, true);
                const auto& b = object->GetBounds();
                // The press location is relative to the object, so its top left corner is added:
                // an object at 100, 40 pressed at 5, 6 puts the menu at 105, 46.
                active->TrackContextMenu({ double(b.left) + down->location.x, double(b.top) + down->location.y });
            } else if (active->GetActiveKind() == Vireo::ActiveObjectBase::kActivePortal) {
                // A whole row is active: the portal draws it, nothing is edited.
                objectView->NeedsDisplay();
            } else if (down && active->GetActiveKind() == Vireo::ActiveObjectBase::kActivePopupMenu) {
                // A click on a pop-up menu field shows its menu, from the next idle pass.
                MakeActiveView(objectView, event, true);
                active->SetFlag(Vireo::ActiveObjectBase::kFlagOpenPopupAtIdle, true);
            } else {
                MouseInActive(objectView, event, false);
            }
        }
    }
    return result;
}

// Handles a press in a table row that has no object under it. The descriptor names the current row
// but no object, and ResolveFocusChange supplies the key to go to. Returns 0 when there is no
// event or nothing to change.
int32_t ActiveObjectView::EnterTableViewEmptyRowObject(PartsView* view, const IMouseButtonDownEvent* event)
{
    if (!event)
        return 0;
    Vireo::ActiveObjectState activeState(m_window);
    Vireo::ViewTargetDescriptor target(m_window);
    const auto& layout = m_window.GetLayout();
    const int16_t partIndex = view && !view->GetPartIndexes().empty() ? view->GetPartIndexes().front() : -1;
    target.rowOffset = m_window.GetCursor() + 1;
    target.isCurrentRow = true;
    target.partType = layout && partIndex >= 0 && size_t(partIndex) < layout->GetPartList().Count()
        ? int16_t(layout->GetPartList().GetPart(size_t(partIndex)).GetType()) : kNoPartType;
    Key resolved = Vireo::LayoutObject::kNoObjectKey;
    if (!target.ResolveFocusChange(activeState, resolved))
        return 0;
    if (TextView* text = m_activeText->GetTextView())
        text->SetHoldSelectionAndScrollingUntilMouseUpOrDrag(true);
    Vireo::Error e = m_window.GetDataEntryModel().GotoObject(resolved, 1, target.portalRow,
        std::optional<int64_t>(target.rowOffset), event, Vireo::TNStyle::kNormal);
    if (e.Code() == kTriggerPending) {
        // The go-to above used the cursor's row; the one kept for after the script carries the row
        // offset of the clicked parts view, or 0 without a view.
        target.rowOffset = view ? view->GetRecOffset() : 0;
        if (Vireo::ScriptRuntimeBase* runtime = Runtime(m_window))
            CaptureGotoAndRelay(*runtime, std::make_unique<AOGotoObjectTrigger>(this, target, view, event), activeState);
    }
    return e.Code();
}

void ActiveObjectView::EnterText(LayoutObjectView* view, const IEvent* event, int16_t owner, int value)
{
    (void)owner;
    (void)value;
    if (!view)
        return;
    // Nothing is rebuilt here. For the source view MakeActiveView returns at once and the press is
    // still passed to the text; a view inside this one is left alone altogether.
    if (view == m_source.get() || HostsView(*view)) {
        MouseInActive(view, event, false);
        return;
    }
    ActiveObject* active = GetActiveObject();
    const Vireo::LayoutObject* object = view->GetLayoutObject();
    // The model already has this object active, so the edit is only moved onto the view: the old
    // view is not asked to resign, and the event is not passed on to the text.
    if (active && object && active->GetObjectKey() == object->GetKey()) {
        MakeActiveView(view, event, false);
        return;
    }
    MouseInActive(view, event, false);
}

void ActiveObjectView::EnterLayoutText(LayoutObjectView* view, const IEvent* event)
{
    if (!view || view == m_source.get())
        return;
    // Ended as a step of its own, so this view returns to the layout view and gives up the
    // keyboard before the new clone is placed. Neither step asks the old view to resign.
    if (m_source)
        MakeActiveView(nullptr, nullptr, false);
    MakeActiveView(view, event, false);
}

// Makes the view active and then gives the click that caused it to the text or control in the
// clone, since the view that received the click is now hidden. Does nothing when no object is
// active or the view is already part of the edit.
void ActiveObjectView::MouseInActive(LayoutObjectView* view, const IEvent* event, bool forwardMouseUp)
{
    ActiveObject* active = GetActiveObject();
    if (!active || active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveNothing || (view && HostsView(*view)))
        return;
    // ShouldHandleMouseClick passes this flag on to the active object, so it must stay set until
    // the responder has handled the event, and each way out below has to clear it.
    m_enteringClick = true;
    const bool down = event && event->GetType() == IEvent::kMouseDown;
    const bool up = event && event->GetType() == IEvent::kMouseUp;
    MakeActiveView(view, event, true);
    if (!down && !up) {
        m_enteringClick = false;
        return;
    }
    const auto& mouse = static_cast<const IMouseEvent&>(*event);
    if (up && forwardMouseUp && m_eventView) {
        // The click again over the clone, as a full click at the same place.
        IView* top = m_eventView->GetTopMostView();
        Vireo::CoordPoint at = event->rootLocation;
        // Source and clone may lie at different places, so the point goes through source
        // coordinates. With the source at 100, 200 and the clone at 100, 180, a click at 110, 205
        // is 10, 5 inside the field and becomes 110, 185.
        if (m_clone && m_source)
            at = m_clone->ConvertPointToView(m_source->ConvertPointFromView(event->rootLocation, nullptr), nullptr);
        MouseEventTrigger(top, at, mouse.button, mouse.modifiers, true).PerformAction(m_window);
    }
    // The text view gets the click if it sits in the clone. Otherwise the clone's own responder
    // gets it, but for a press only; a release has no receiver then.
    IView* responder = m_clone && m_activeText->GetParent() == m_clone.get() ? m_activeText->GetMouseResponder()
        : m_clone && down ? m_clone->GetActiveMouseResponder() : nullptr;
    if (responder) {
        // The rest of the click belongs to the text: its mouse-up goes there too.
        EventSystem::Get().RedirectMouseCapture(m_source.get(), responder);
        IView::PassEventToView(responder, *event);
    }
    m_enteringClick = false;
}

// Undoes what MakeActiveView set up. The caller has already changed m_source, so the old view is
// passed in, while m_clone is still the old clone. The first visible line has to be read before
// the text ends, as it comes from the interactive text.
void ActiveObjectView::TearDownActiveView(LayoutObjectView* old, const IEvent* event, bool resignOld)
{
    // The field shows the lines that were in sight while it was edited.
    const int32_t firstLine = m_activeText->HasInteractiveText() ? m_activeText->GetFirstVisibleLine() : -1;
    // Done first, while the clone and its text are still in place for the old view to use.
    if (resignOld)
        old->ResignActive(event);
    SetVisible(false);
    NeedsDisplay();
    m_activeText->SetScrolledField(nullptr);
    m_activeText->EndInteractiveText();
    RemoveAllChildren();
    // The behavior, like the clone's text view pointer below, is cleared before the clone is
    // released, so neither is left pointing at something that has gone.
    if (LayoutObjectBehavior* behavior = old->GetBehavior())
        behavior->SetClonedView(nullptr);
    if (m_clone) {
        m_clone->SetTextView(nullptr);
        m_clone->Uninstall();
        m_clone = nullptr;
    }
    // The text view is detached, not destroyed: the same one serves the next clone.
    m_activeText->RemoveFromParent();
    if (IView* boundary = m_boundary.get())
        boundary->RemoveFromParent();
    m_boundary = nullptr;
    if (!old->IsInOrphanedHierarchy())
        old->DoSetObjectVisible(false);
    if (auto* field = dynamic_cast<FieldTextView*>(old); field && firstLine >= 0)
        field->ScrollTextTo(firstLine * field->GetTextLineHeight());
}

// Moves the edit from the present source to the given view, or ends it when the view is null.
// resignOld says whether the old view is told through ResignActive that it loses the edit.
void ActiveObjectView::MakeActiveView(LayoutObjectView* view, const IEvent* event, bool resignOld)
{
    // A view inside this one belongs to the clone; going on would tear down the edit and then
    // clone a piece of it.
    if (view && (view == m_source.get() || HostsView(*view)))
        return;
    // Further down this view is taken out of one parent and added to another, and it must survive
    // the moment in between.
    IViewReference keep(this);
    // Keeps the old view alive through the teardown, after m_source has moved on to the new one.
    Vireo::RefCountedObjPtr<LayoutObjectView> old = m_source;
    m_source = view;
    if (old)
        TearDownActiveView(old.get(), event, resignOld);
    ActiveObject* active = GetActiveObject();
    if (view) {
        const bool flag = view->GetScrollBarFlag();
        // The flag is set on the source only while it is cloned, so the clone is made with the
        // scroll bar the active object wants. The source then gets its own setting back.
        view->SetScrollBarFlag(active && active->HasFlag(Vireo::ActiveObjectBase::kFlagVerticalScroll));
        m_clone = view->Clone();
        view->SetScrollBarFlag(flag);
        if (!GetLayoutView())
            if (LayoutView* layout = view->GetLayoutView())
                Init(*layout, m_window.GetDocViewController());
    }
    if (m_clone) {
        IView* host = GetHostForView(view);
        // Must be worked out before the source is hidden below. A single hidden ancestor makes the
        // result false.
        bool visible = view->IsVisible();
        for (LayoutObjectView* p = view->GetParentLayoutObjectView(); visible && p; p = p->GetParentLayoutObjectView())
            visible = p->IsVisible();
        // The clone takes over the drawing; left visible, the source would show through behind the
        // edit.
        view->SetVisible(false);
        view->NeedsDisplay();
        const Vireo::LayoutObject* object = view->GetLayoutObject();
        if (object && (object->GetRotation() == 900 || object->GetRotation() == 2700) && view->GetParent()) {
            auto boundary = Vireo::MakeRefCounted<FieldBoundaryView>(*view);
            // For these two rotations a boundary view with the source's frame is put beside it in
            // the same parent. TearDownActiveView removes it again.
            view->GetParent()->AddChild(boundary.get());
            boundary->SetFrame(view->GetFrame());
            m_boundary = boundary.get();
        }
        if (host) {
            // In front of the host's other children.
            if (GetParent())
                RemoveFromParent();
            host->AddChild(this);
        }
        if (LayoutObjectBehavior* behavior = view->GetBehavior())
            behavior->SetClonedView(m_clone.get());
        AddChild(m_clone.get());
        m_clone->AddedToLayoutView(false, true, view->GetPartsView());
        UpdateFrameFromLayoutObjectModel(true);
        // Can only be asked now, because the answer depends on the type of the new clone.
        if (HasInteractiveText())
            MoveTextIntoClone(event);
        else
            m_clone->LayoutComponentsIfNeeded(true);
        SetVisible(visible || view->IsObjectVisible(true));
        NeedsDisplay();
        AccessibilityObject::notifyEvent(*m_clone, AccessibilityObject::kFocusChangedEvent);
    } else if (LayoutView* layout = GetLayoutView()) {
        // Without a clone this view waits, hidden, in the layout view, so it does not stay behind
        // in the popover or portal that hosted the last edit.
        if (GetParent() != layout) {
            if (GetParent())
                RemoveFromParent();
            layout->AddChild(this);
        }
        SetVisible(false);
    }
    if (view && m_pendingScroll > 0)
        ScrollActiveViewToVisible(m_pendingScroll == 2);
    if (LayoutObjectView* shown = m_clone ? m_clone.get() : m_source.get()) {
        using LO = Vireo::LayoutObject;
        const uint8_t kind = shown->GetObjectKind();
        const bool ownFocus = kind == LO::kTabControl || kind == LO::kTabPanel || kind == LO::kSlideControl
            || kind == LO::kSlidePanel || dynamic_cast<OptionFieldLayoutObjectView*>(shown);
        if (!ownFocus)
            PostNotice(shown, kNoticeFocusChanged);
    }
    // Has to come after this view has been added to its host, because CaptureKeyboard takes the
    // keyboard only when there is a parent.
    CaptureKeyboard(m_source != nullptr);
    // Told last, when the clone, the text and the keyboard are all in their new state.
    if (active)
        active->OnActiveViewChanged();
}

void ActiveObjectView::MoveTextIntoClone(const IEvent* event)
{
    auto* field = dynamic_cast<FieldTextView*>(m_clone.get());
    // Clones that are not fields, such as layout text or column titles, have no scroll bar here,
    // so null replaces what the previous field left behind.
    m_activeText->SetVerticalScrollbar(field ? field->GetScrollBar() : nullptr);
    m_activeText->SetScrolledField(field && field->GetScrollBar() ? field : nullptr);
    m_activeText->SetLayoutObjectView(m_source.get());
    // The clone lets go of the text view it came with before the shared one is added and set in
    // its place.
    m_clone->SetTextView(nullptr);
    m_activeText->ClearCurrentInteractiveText();
    m_clone->AddChild(m_activeText.get());
    m_clone->SetTextView(m_activeText.get());
    // Layout comes before BeginInteractiveText, which reads the text view's frame.
    m_clone->LayoutComponentsIfNeeded(true);
    BeginInteractiveText(event && (event->GetType() == IEvent::kMouseDown || event->GetType() == IEvent::kMouseUp));
}

void ActiveObjectView::EndActiveView()
{
    // Held weakly because ending the edit may release the view; the ancestors are refreshed only
    // if it still exists and is still in the tree.
    const IView::weak_ptr<LayoutObjectView> source(m_source.get());
    MakeActiveView(nullptr, nullptr, true);
    if (LayoutObjectView* view = source.get(); view && !view->IsInOrphanedHierarchy())
        RefreshAncestorVisibility(view);
}

void ActiveObjectView::RefreshAncestorVisibility(LayoutObjectView* view)
{
    for (LayoutObjectView* v = view; v; v = v->GetParentLayoutObjectView())
        v->DoSetObjectVisible(false);
}

// True for this view and everything inside it, the clone and the text included. The click handling
// uses it to recognise a click within the edit.
bool ActiveObjectView::HostsView(const IView& view) const
{
    for (const IView* v = &view; v; v = v->GetParent())
        if (v == this)
            return true;
    return false;
}

IView* ActiveObjectView::GetHostForView(const IView* view) const
{
    if (!view)
        return nullptr;
    // The nearer of an owning popover and an owning portal hosts the edit:
    // the popover's contents that hold the view, or the document of the portal's rows.
    const bool layoutMode = m_window.GetUserMode() == DEV::kLayoutMode;
    // Both searches start at the parent, so a portal or popover being edited itself is not taken
    // as its own host.
    auto* popover = Owning<PopoverLayoutObjectView>(view->GetParent());
    auto* portal = Owning<PortalLayoutObjectView>(view->GetParent());
    // A popover inside a portal wins over the portal, and a portal inside a popover wins over the
    // popover. In layout mode the popover is always tried first and portals are not considered. If
    // the chosen one has no suitable contents, the search goes on below.
    if (popover && (!portal || layoutMode || popover->IsDescendantOf(portal)))
        if (IView* contents = popover->GetContentsViewFor(*view))
            return contents;
    if (portal && !layoutMode && (!popover || portal->IsDescendantOf(popover)))
        if (ScrollView* scroll = portal->GetScrollView(); scroll && scroll->GetDocumentView())
            return scroll->GetDocumentView();
    // Each loop climbs the whole chain before the next begins, so a layout view far up is
    // preferred to a parts view close by. The host interface is the last resort.
    for (IView* v = view->GetParent(); v; v = v->GetParent())
        if (dynamic_cast<LayoutView*>(v) && v != this)
            return v;
    for (IView* v = view->GetParent(); v; v = v->GetParent())
        if (dynamic_cast<PartsView*>(v))
            return v;
    for (IView* v = view->GetParent(); v; v = v->GetParent())
        if (auto* host = dynamic_cast<IActiveObjectViewHost*>(v))
            return host->GetHostView();
    return nullptr;
}

bool ActiveObjectView::HasInteractiveText() const
{
    // Both sides must agree: the active object has to have text, and the clone has to be the kind
    // of view that matches the text's owner. Without a clone the casts yield null and the answer
    // is false.
    const ActiveObject* active = GetActiveObject();
    if (!active || active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveText || !active->GetText())
        return false;
    if (active->IsLayoutText())
        return dynamic_cast<const TextLayoutObjectView*>(m_clone.get()) != nullptr;
    if (active->IsColumnHeaderText()) {
        const auto* title = dynamic_cast<const CVColumnHeaderLayoutObjectView*>(m_clone.get());
        return title && title->CanTextBecomeInteractive();
    }
    const auto* field = dynamic_cast<const FieldTextView*>(m_clone.get());
    return field && field->CanTextBecomeInteractive();
}

void ActiveObjectView::BeginInteractiveText(bool holdSelection)
{
    const ActiveObject* active = GetActiveObject();
    const IView* parent = m_activeText->GetParent();
    XInteractiveText* text = active ? active->GetText() : nullptr;
    m_activeText->BeginInteractiveText(text, holdSelection, parent ? m_activeText->GetFrame() : Vireo::CoordRect {});
    // Back to where the text was scrolled before the layout view was rebuilt.
    if (text && m_savedScroll.y >= 0)
        text->Internal_ScrollDelta(int32_t(m_savedScroll.y) - text->GetScrollOffset());
    // Cleared even if there was no text, so an old position is not applied to the next object.
    m_savedScroll = { -1, -1 };
}

void ActiveObjectView::CaptureKeyboard(bool on)
{
    // While an object is edited the view holds the window's keyboard.
    if (on && GetParent())
        EventSystem::Get().CaptureKeyboardForView(this, true);
    else if (!on && IView::GetKeyboardCapture() == this)
        EventSystem::Get().CaptureKeyboardForView(nullptr, true);
}

void ActiveObjectView::PostNotice(IView* view, int32_t notice) const
{
    if (view)
        ViewSystem::PostAutomationNotification(*view, notice);
}

// Text-view questions

bool ActiveObjectView::ShouldHandleMouseClick(const IMouseButtonDownEvent*)
{
    ActiveObject* active = GetActiveObject();
    if (!active)
        return false;
    const int16_t owner = active->GetActiveOwner();
    const bool text = active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText;
    // Field and column header text go by the active kind, layout text by HasActiveText instead.
    // Other owners leave the click to the text view.
    if ((owner == Vireo::ActiveObjectBase::kOwnerField && text) || (owner == Vireo::ActiveObjectBase::kOwnerColumnHeader && text)
        || (owner == Vireo::ActiveObjectBase::kOwnerLayoutText && active->HasActiveText()))
        return active->MouseClickInActiveText(m_enteringClick);
    return false;
}

void ActiveObjectView::DidHandleMouseUp(const IMouseButtonUpEvent*)
{
    if (ActiveObject* active = GetActiveObject())
        active->FinishMouseClickInActiveText(true);
}

bool ActiveObjectView::DragSelection(const IMouseDragEvent* event)
{
    return event && m_source && FieldTextDrop::DragSelection(m_window, *m_source);
}

bool ActiveObjectView::IsWindowUpdatingFrozen()
{
    const Vireo::ScriptRuntimeBase* runtime = Runtime(m_window);
    return runtime && runtime->IsWindowUpdatingFrozen();
}

Vireo::CoordPoint ActiveObjectView::DragScrollSteps(
    const Vireo::CoordPoint& steps, const Vireo::CoordRect& visible, const Vireo::CoordRect& bounds)
{
    constexpr unsigned short kOptionKeyCode = 58;
    // With the Option key down, the steps are passed through DoubleWhereMoreShows along with the
    // visible area and the bounds; otherwise they are used unchanged.
    return XKeyState(kOptionKeyCode) ? TextContentView::DoubleWhereMoreShows(steps, visible, bounds) : steps;
}

igColor ActiveObjectView::GetTextBackgroundColor()
{
    return igColor::kWhite;
}

void ActiveObjectView::TextMayHaveChanged() { m_activeText->TextMayHaveChanged(); }

bool ActiveObjectView::Automation_IsExpanded() const
{
    const ActiveObject* active = GetActiveObject();
    return active && active->HasPopupWindow();
}

void ActiveObjectView::Update(Vireo::NotificationSubject* subject, void*)
{
    // The layout view is cast first because its address as a notification subject may differ from
    // its own. The null test keeps a missing subject from matching a missing layout view. The edit
    // ends without asking the old view to resign.
    if (subject && subject == static_cast<Vireo::NotificationSubject*>(GetLayoutView()))
        MakeActiveView(nullptr, nullptr, false);
}

// Keys

bool ActiveObjectView::OnKeyDown(const IKeyDownEvent* event)
{
    if (!event)
        return false;
    // The window's own key path: the keystroke trigger, scrolling, then
    // the browse layer.
    if (auto* key = static_cast<const CMacKeyDownEvent*>(event->nativeEvent.get()))
        return m_window.HandleKeyDown(*key);
    XTextInputEvent text(Vireo::unistring::FromUTF8(event->characters), TNDocWindow::KeyModifiersOf(event->modifiers), nullptr);
    return m_window.HandleKeyDown(text);
}

bool ActiveObjectView::OnTextInsertion(const ITextInputInsertEvent* event) { return TextInput().OnTextInsertion(event); }

bool ActiveObjectView::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event)
{
    return TextInput().OnSetMarkedText(event);
}

bool ActiveObjectView::OnUnmarkText(const ITextInputUnmarkTextEvent* event) { return TextInput().OnUnmarkText(event); }

bool ActiveObjectView::HasMarkedText() const { return TextInput().HasMarkedText(); }

void ActiveObjectView::GetMarkedTextRange(int32_t& first, int32_t& last) const
{
    // With no marked text the range is 0 to -1, the last before the first, so the caller cannot
    // take it for a marked first character.
    if (!HasMarkedText()) {
        first = 0;
        last = -1;
        return;
    }
    TextInput().GetMarkedTextRange(first, last);
}

void ActiveObjectView::GetSelectedTextRange(int32_t& first, int32_t& end) const
{
    TextInput().GetSelectedTextRange(first, end);
}

int32_t ActiveObjectView::GetTextContentInRange(std::string& text, int32_t first, int32_t last) const
{
    return TextInput().GetTextContentInRange(text, first, last);
}

Vireo::CoordRect ActiveObjectView::GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const
{
    // The window answers in its root view's coordinates.
    const Vireo::CoordRect rect = TextInput().GetRectForFirstLineInCharacterRange(first, last);
    // An empty rectangle means there is no answer and is returned as it is. Converted, it would
    // gain an offset, for example -50, -80 for a view at 50, 80, and look like a real place.
    return rect == Vireo::CoordRect {} ? rect : ConvertRectFromView(rect, GetRootView());
}

int32_t ActiveObjectView::CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const
{
    return TextInput().CharacterIndexAtPoint(localPoint);
}
