/*
 * Turns the system's pointer, scroll, gesture and keyboard input into events for the views of a
 * tree. Input handlers first settle the tree with PrepareTree, then pick a target by capture or
 * hit test, offer most events to hooks and finally pass them to the target. One instance holds the
 * press, the captures, the hover list, the hooks and the keyboard queue. It stores views by id,
 * not pointer, as handlers may destroy views; ids are looked up at each use, and a view is held by
 * an IViewReference while it is being called.
 */
#include "Lattice/EventSystem.h"

#include "Lattice/IToolTipProvider.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ViewSystem.h"

#include <algorithm>

using Vireo::CoordPoint;

namespace {

// The tooltip of the innermost view under the pointer that has one; none
// when no view has a say.
void ShowToolTip(IView* root, IView* hit)
{
    ITopLevelViewBackEnd* backEnd = root->GetTopLevelBackEnd();
    if (!backEnd)
        return;
    for (const IView* v = hit; v; v = v->GetParent()) {
        if (const auto* provider = dynamic_cast<const IToolTipProvider*>(v); provider && provider->HasToolTip()) {
            backEnd->SetToolTip(provider->GetToolTipUnistring().ToUTF8());
            return;
        }
    }
    backEnd->SetToolTip({});
}

bool InBounds(const IView* view, const CoordPoint& local)
{
    Vireo::CoordRect b = view->GetBounds();
    return local.x >= b.left && local.x < b.Right() && local.y >= b.top && local.y < b.Bottom();
}

// Finds the frontmost, innermost view at the point. The point stays in root coordinates on the way
// down, and each view converts it for itself.
IView* HitInView(IView* view, const CoordPoint& rootPoint)
{
    if (!view->IsVisible())
        return nullptr;
    CoordPoint local = view->ConvertPointFromView(rootPoint, nullptr);
    const bool inside = InBounds(view, local);
    const auto& children = view->GetChildren();
    // Children the view does not clip stand in front and reach beyond it.
    for (bool clipped : { false, true }) {
        // Clipped children cannot show outside the view, so they are tried only when the point is
        // inside it.
        if (clipped && !inside)
            break;
        // Later children stand in front of earlier ones, so they are asked first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->IsClippedByParent() == clipped)
                if (IView* hit = HitInView(it->get(), rootPoint))
                    return hit;
    }
    // The view itself comes last, after its children have all declined, and may still refuse
    // through HitTest.
    return inside && view->HitTest(local) ? view : nullptr;
}

// Fills in what pointer events share. `location` starts in root coordinates; the enter and leave
// code, which calls the view directly, overwrites it with the view's local point.
template <typename E>
void Stamp(E& event, const CoordPoint& rootLocation, uint32_t modifiers, double timestamp)
{
    event.rootLocation = rootLocation;
    event.location = rootLocation;
    event.modifiers = modifiers;
    event.timestamp = timestamp;
}

}

EventSystem& EventSystem::Get()
{
    static EventSystem system;
    return system;
}

IView* EventSystem::HitTestFrom(IView* root, const CoordPoint& rootPoint)
{
    return root ? HitInView(root, rootPoint) : nullptr;
}

// Runs the back end's pending work and the queued messages before a target is chosen, so that hit
// testing sees the tree as it now stands. Either may run view code, which is why callers hold a
// reference to the root first and look for the target afterwards.
void EventSystem::PrepareTree(IView* root)
{
    if (ITopLevelViewBackEnd* backEnd = root->GetTopLevelBackEnd())
        backEnd->DoPreEventDispatchBehavior();
    ViewSystem::DispatchImmediateMessages();
}

// Offers the event to other views before the target gets it; true means one of them consumed it.
// Registered hooks come first, newest to oldest, then the ancestors that hook their descendants,
// outermost first.
bool EventSystem::RunHooks(IView* target, const IEvent& event)
{
    if (!target || !target->AllowEventsToBeHookedByView())
        return false;
    // The list is gathered in full, with references, before anything is called: a hook may add or
    // remove hooks, or drop views, while it runs.
    std::vector<IViewReference> hookers;
    const IView* root = target->GetRootView();
    // Hooks whose view is gone, sits in another tree or is the target itself are passed over.
    for (auto it = m_hooks.rbegin(); it != m_hooks.rend(); ++it)
        if (IView* hook = IView::ViewByIDIfExists(*it); hook && hook != target && hook->GetRootView() == root)
            hookers.emplace_back(hook);
    const size_t chained = hookers.size();
    for (IView* v = target->GetParent(); v; v = v->GetParent()) {
        // Inserting at a fixed place turns the upward walk around: for a target in P inside G, P
        // goes in first and G then lands before it, so G is asked before P.
        if (v->HooksDescendantEvents())
            hookers.insert(hookers.begin() + std::ptrdiff_t(chained), IViewReference(v));
    }
    for (auto& hooker : hookers) {
        if (hooker->OnHookedEvent(target, event))
            return true;
    }
    return false;
}

// A null target is allowed and means that nobody gets the event.
void EventSystem::DeliverMouse(IView* target, IMouseEvent& event)
{
    if (!target)
        return;
    IViewReference keep(target);
    if (RunHooks(target, event))
        return;
    IView::PassEventToView(target, event);
}

IView* EventSystem::GetMouseCaptureView() const
{
    return IView::ViewByIDIfExists(m_mouseCapture);
}

void EventSystem::RedirectMouseCapture(IView* from, IView* to)
{
    IView* capture = GetMouseCaptureView();
    // Only the capture that a press makes by itself can be handed on; one set through
    // CaptureMouseForView stays where it is.
    if (!m_buttonDown || m_explicitMouseCapture || !capture || !to || !from)
        return;
    // The capture moves only if it lies in `from` or below it, so a press elsewhere is not
    // disturbed.
    if (capture == from || capture->IsDescendantOf(from))
        m_mouseCapture = to->GetViewID();
}

IView* EventSystem::GetKeyboardCaptureView() const
{
    return IView::ViewByIDIfExists(m_keyboardCapture);
}

void EventSystem::SystemEventRelativeToView_MouseDown(IView* root, const CoordPoint& location, uint32_t modifiers,
    int32_t button, double timestamp, int32_t clickCount, bool last)
{
    (void)last;
    if (!root)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    // A view that captured the mouse explicitly gets the press wherever the pointer is.
    IView* target = m_explicitMouseCapture ? GetMouseCaptureView() : HitTestFrom(root, location);
    // Without a target no press is recorded, so the release that follows is ignored as well.
    if (!target)
        return;
    // The press is recorded before the event goes out, since the handler may end it at once with
    // EndMouseTracking, which does nothing while no button is down.
    m_buttonDown = true;
    m_downButton = button;
    m_dragging = false;
    m_downRootLocation = location;
    // The pressed view becomes the implicit capture: drags and the release go to it even after the
    // pointer has left it.
    if (!m_explicitMouseCapture)
        m_mouseCapture = target->GetViewID();
    IMouseButtonDownEvent event;
    Stamp(event, location, modifiers, timestamp);
    event.button = button;
    event.clickCount = clickCount;
    event.synthesized = m_synthesizing;
    DeliverMouse(target, event);
}

void EventSystem::SystemEventRelativeToView_MouseUp(IView* root, const CoordPoint& location, uint32_t modifiers,
    int32_t button, double timestamp, int32_t clickCount, bool last)
{
    (void)last;
    if (!root || !m_buttonDown)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    // Taken before the capture is cleared below. The state is reset ahead of the calls, so a
    // handler that asks or runs a loop of its own finds the press over.
    IViewReference target(GetMouseCaptureView());
    m_buttonDown = false;
    bool wasDragging = std::exchange(m_dragging, false);
    if (!m_explicitMouseCapture)
        m_mouseCapture = IView::kNullViewID;
    if (target) {
        // A drag that began is ended before the button up is sent; a plain click gets no drag end.
        if (wasDragging) {
            IMouseDragEvent end(IEvent::kMouseDragEnd);
            Stamp(end, location, modifiers, timestamp);
            end.button = button;
            end.downLocation = target->ConvertPointFromView(m_downRootLocation, nullptr);
            end.rootDownLocation = m_downRootLocation;
            DeliverMouse(target.get(), end);
        }
        IMouseButtonUpEvent event;
        Stamp(event, location, modifiers, timestamp);
        event.button = button;
        event.clickCount = clickCount;
        event.synthesized = m_synthesizing;
        DeliverMouse(target.get(), event);
        target->OnEndMouseTracking();
    }
    // Hover is brought up to date even if the captured view is gone, as the release may have
    // changed what lies under the pointer.
    UpdateHover(root, location, modifiers, timestamp);
}

// Ends a press without a button up event. The real release that comes later finds no button down
// and is dropped.
void EventSystem::EndMouseTracking()
{
    if (!m_buttonDown)
        return;
    IViewReference target(GetMouseCaptureView());
    m_buttonDown = false;
    m_dragging = false;
    if (!m_explicitMouseCapture)
        m_mouseCapture = IView::kNullViewID;
    if (target)
        target->OnEndMouseTracking();
}

void EventSystem::SystemEventRelativeToView_MouseMove(IView* root, const CoordPoint& location, uint32_t modifiers,
    double timestamp, bool moving)
{
    if (!root)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    // With no button down, or when the caller says so, this is a plain move; otherwise it is a
    // drag for the captured view.
    if (moving || !m_buttonDown) {
        UpdateHover(root, location, modifiers, timestamp);
        // Looked up after the hover update, whose enter and leave handlers may have changed the
        // tree.
        IView* target = m_explicitMouseCapture ? GetMouseCaptureView() : HitTestFrom(root, location);
        IMouseMoveEvent event;
        Stamp(event, location, modifiers, timestamp);
        IViewReference keep(target);
        DeliverMouse(target, event);
        // Asked after the move: a view may answer for the point it was told.
        if (!m_buttonDown)
            ShowToolTip(root, HitTestFrom(root, location));
        return;
    }
    IView* target = GetMouseCaptureView();
    if (!target)
        return;
    IViewReference keep(target);
    // Converted anew for each event, because the target may have moved or scrolled since the
    // press.
    CoordPoint down = target->ConvertPointFromView(m_downRootLocation, nullptr);
    if (!m_dragging) {
        // The drag begins only when the pointer has really left the point of the press; there is
        // no further threshold.
        if (location == m_downRootLocation)
            return;
        m_dragging = true;
        IMouseDragEvent begin(IEvent::kMouseDragBegin);
        Stamp(begin, location, modifiers, timestamp);
        begin.button = m_downButton;
        begin.downLocation = down;
        begin.rootDownLocation = m_downRootLocation;
        // The first movement sends two events: a press at (10, 10) and a move to (12, 10) give a
        // drag begin and then a drag, both at (12, 10).
        DeliverMouse(target, begin);
    }
    IMouseDragEvent drag(IEvent::kMouseDrag);
    Stamp(drag, location, modifiers, timestamp);
    drag.button = m_downButton;
    drag.downLocation = down;
    drag.rootDownLocation = m_downRootLocation;
    DeliverMouse(target, drag);
    UpdateHover(root, location, modifiers, timestamp);
}

void EventSystem::SystemEventRelativeToView_MouseEnter(IView* root, const CoordPoint& location, uint32_t modifiers,
    double timestamp)
{
    if (!root)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    UpdateHover(root, location, modifiers, timestamp);
}

void EventSystem::SystemEventRelativeToView_MouseLeave(IView* root, const CoordPoint& location, uint32_t modifiers,
    double timestamp)
{
    if (!root)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    // The list is taken over and emptied before any handler runs, so input arriving inside a
    // handler does not make these views leave twice.
    std::vector<IView::ViewID> leaving = std::move(m_hover);
    m_hover.clear();
    ShowToolTip(root, nullptr);
    for (IView::ViewID id : leaving) {
        IView* view = IView::ViewByIDIfExists(id);
        // An earlier handler in this loop may have destroyed the view.
        if (!view)
            continue;
        IViewReference keep(view);
        IMouseLeaveEvent event;
        Stamp(event, location, modifiers, timestamp);
        event.location = view->ConvertPointFromView(location, nullptr);
        view->OnMouseLeave(&event);
    }
}

// Compares the views under the pointer with those of the last time. Going from b in p to c in p,
// the lists are {b, p} and {c, p}: b gets a leave, c an enter, and p hears nothing.
void EventSystem::UpdateHover(IView* root, const CoordPoint& rootPoint, uint32_t modifiers, double timestamp)
{
    IView* hit = HitTestFrom(root, rootPoint);
    if (ITopLevelViewBackEnd* backEnd = root->GetTopLevelBackEnd())
        backEnd->SetCurrentVisibleCursor(hit ? hit->GetDefaultCursor() : IView::kCursorArrow);
    std::vector<IView::ViewID> now;
    for (IView* v = hit; v; v = v->GetParent()) {
        // A view that declines is left out, but its ancestors are still asked, so the list may
        // have gaps.
        if (v->IsEnterLeaveEventReceived(v->ConvertPointFromView(rootPoint, nullptr)))
            now.push_back(v->GetViewID());
    }
    std::vector<IView::ViewID> before = m_hover;
    // Stored before the handlers are called, so that GetViewsUnderMouse already gives the new
    // state to them.
    m_hover = now;
    auto contains = [](const std::vector<IView::ViewID>& list, IView::ViewID id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    // Leaves run from the innermost view outwards, enters below from the outermost inwards.
    for (IView::ViewID id : before) {
        IView* view = contains(now, id) ? nullptr : IView::ViewByIDIfExists(id);
        if (!view)
            continue;
        IViewReference keep(view);
        IMouseLeaveEvent event;
        Stamp(event, rootPoint, modifiers, timestamp);
        event.location = view->ConvertPointFromView(rootPoint, nullptr);
        view->OnMouseLeave(&event);
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        IView* view = contains(before, *it) ? nullptr : IView::ViewByIDIfExists(*it);
        if (!view)
            continue;
        IViewReference keep(view);
        IMouseEnterEvent event;
        Stamp(event, rootPoint, modifiers, timestamp);
        event.location = view->ConvertPointFromView(rootPoint, nullptr);
        view->OnMouseEnter(&event);
    }
}

// Innermost first, without views that have gone since the last hover update.
std::vector<IView*> EventSystem::GetViewsUnderMouse() const
{
    std::vector<IView*> views;
    for (IView::ViewID id : m_hover) {
        if (IView* v = IView::ViewByIDIfExists(id))
            views.push_back(v);
    }
    return views;
}

void EventSystem::SystemEventRelativeToView_ScrollWheel(IView* root, const CoordPoint& location, uint32_t modifiers,
    double timestamp, double dx, double dy, double dz, IEvent::Phase phase, IEvent::Phase momentumPhase)
{
    if (!root)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    IScrollWheelEvent event;
    Stamp(event, location, modifiers, timestamp);
    event.deltaX = dx;
    event.deltaY = dy;
    event.deltaZ = dz;
    event.phase = phase;
    event.momentumPhase = momentumPhase;
    // Scrolling follows the pointer: a mouse capture has no say here.
    IView* target = HitTestFrom(root, location);
    if (target && RunHooks(target, event))
        return;
    IView::PassEventToView(target, event);
}

void EventSystem::SystemEventRelativeToView_Gesture(IView* root, int32_t kind, const CoordPoint& location,
    double timestamp, int32_t phase, const CoordPoint& delta)
{
    if (!root)
        return;
    IViewReference keepRoot(root);
    PrepareTree(root);
    IGestureEvent event;
    Stamp(event, location, 0, timestamp);
    event.kind = kind;
    event.phase = phase;
    event.delta = delta;
    IView* target = HitTestFrom(root, location);
    // A gesture over no view goes to the root, and hooks are not offered gestures.
    IView::PassEventToView(target ? target : root, event);
}

bool EventSystem::DeliverKey(IView* root, const std::shared_ptr<IEvent>& event)
{
    IViewReference keepRoot(root);
    PrepareTree(root);
    IView* capture = GetKeyboardCaptureView();
    // The keyboard capture counts only for input to its own tree; other trees get their keys at
    // the root.
    IView* target = capture && capture->GetRootView() == root ? capture : root;
    IViewReference keep(target);
    if (RunHooks(target, *event))
        return true;
    // The casts rely on GetType naming the event's real class. The result tells whether the target
    // handled the event.
    switch (event->GetType()) {
    case IEvent::kKeyDown:
        return target->OnKeyDown(static_cast<IKeyDownEvent*>(event.get()));
    case IEvent::kKeyUp:
        return target->OnKeyUp(static_cast<IKeyUpEvent*>(event.get()));
    case IEvent::kKeyModifiersChanged:
        return target->OnKeyModifiersChanged(static_cast<IKeyModifiersChangedEvent*>(event.get()));
    case IEvent::kTextInsertion:
        return target->OnTextInsertion(static_cast<ITextInputInsertEvent*>(event.get()));
    case IEvent::kSetMarkedText:
        return target->OnSetMarkedText(static_cast<ITextInputSetMarkedTextEvent*>(event.get()));
    case IEvent::kUnmarkText:
        return target->OnUnmarkText(static_cast<ITextInputUnmarkTextEvent*>(event.get()));
    default:
        return false;
    }
}

void EventSystem::DispatchKeyboard(IView* root, std::shared_ptr<IEvent> event)
{
    if (!root)
        return;
    if (m_queueKeyboard) {
        // The root is queued by id, as it may be gone when the queue is processed. m_eventConsumed
        // keeps its old value until then.
        m_keyboardQueue.push_back({ root->GetViewID(), std::move(event) });
        return;
    }
    m_eventConsumed = DeliverKey(root, event);
}

void EventSystem::ProcessKeyboardEventQueue()
{
    // The queueing flag is checked on each round, as a handler may turn queueing back on; the rest
    // then stays queued in order.
    while (!m_keyboardQueue.empty() && !m_queueKeyboard) {
        QueuedKeyEvent next = std::move(m_keyboardQueue.front());
        // Removed before delivery, so a handler that processes the queue itself does not deliver
        // the event a second time.
        m_keyboardQueue.pop_front();
        if (IView* root = IView::ViewByIDIfExists(next.root))
            m_eventConsumed = DeliverKey(root, next.event);
    }
}

void EventSystem::SystemEventRelativeToView_KeyDown(IView* root, uint32_t modifiers, void* nativeEvent,
    IEvent::DestroyFunction destroy, const std::string& characters, const std::string& charactersIgnoringModifiers,
    uint16_t keyCode, double timestamp)
{
    auto event = std::make_shared<IKeyDownEvent>();
    // The native event goes along with the shared event, which may wait in the queue long after
    // this call has returned.
    event->nativeEvent = IEvent::AdoptNativeEvent(nativeEvent, destroy);
    event->modifiers = modifiers;
    event->timestamp = timestamp;
    event->characters = characters;
    event->charactersIgnoringModifiers = charactersIgnoringModifiers;
    event->keyCode = keyCode;
    DispatchKeyboard(root, std::move(event));
}

void EventSystem::SystemEventRelativeToView_KeyUp(IView* root, uint32_t modifiers, const std::string& characters,
    const std::string& charactersIgnoringModifiers, uint16_t keyCode, double timestamp)
{
    auto event = std::make_shared<IKeyUpEvent>();
    event->modifiers = modifiers;
    event->timestamp = timestamp;
    event->characters = characters;
    event->charactersIgnoringModifiers = charactersIgnoringModifiers;
    event->keyCode = keyCode;
    DispatchKeyboard(root, std::move(event));
}

void EventSystem::SystemEventRelativeToView_KeyModifiersChanged(IView* root, uint32_t modifiers, double timestamp)
{
    auto event = std::make_shared<IKeyModifiersChangedEvent>();
    event->modifiers = modifiers;
    event->timestamp = timestamp;
    DispatchKeyboard(root, std::move(event));
}

void EventSystem::SystemEventRelativeToView_TextInsertion(IView* root, double timestamp, const std::string& text,
    int32_t inputKind, bool fromKeyDown, void* keyEvent, IEvent::DestroyFunction destroy, bool hasReplacementRange,
    int32_t replacementFirst, int32_t replacementLast)
{
    auto event = std::make_shared<ITextInputInsertEvent>();
    event->keyEvent = IEvent::AdoptNativeEvent(keyEvent, destroy);
    event->timestamp = timestamp;
    event->text = text;
    event->inputKind = inputKind;
    event->fromKeyDown = fromKeyDown;
    // The range is copied whether or not there is one, so a reader has to look at the flag first.
    event->hasReplacementRange = hasReplacementRange;
    event->replacementFirst = replacementFirst;
    event->replacementLast = replacementLast;
    DispatchKeyboard(root, std::move(event));
}

void EventSystem::SystemEventRelativeToView_SetMarkedText(IView* root, double timestamp, const std::string& text,
    std::pair<int32_t, int32_t> replacement, std::pair<int32_t, int32_t> marked, bool hasSelection,
    std::pair<int32_t, int32_t> selection, std::vector<IEvent::IMEUnderline> underlines, void* keyEvent,
    IEvent::DestroyFunction destroy)
{
    auto event = std::make_shared<ITextInputSetMarkedTextEvent>();
    event->keyEvent = IEvent::AdoptNativeEvent(keyEvent, destroy);
    event->timestamp = timestamp;
    event->text = text;
    event->replacementFirst = replacement.first;
    event->replacementLast = replacement.second;
    event->markedFirst = marked.first;
    event->markedLast = marked.second;
    // As with a replacement range, the selection's two ends mean something only when this flag is
    // set.
    event->hasSelection = hasSelection;
    event->selectionFirst = selection.first;
    event->selectionLast = selection.second;
    event->underlines = std::move(underlines);
    DispatchKeyboard(root, std::move(event));
}

void EventSystem::SystemEventRelativeToView_UnmarkText(IView* root, double timestamp)
{
    auto event = std::make_shared<ITextInputUnmarkTextEvent>();
    event->timestamp = timestamp;
    DispatchKeyboard(root, std::move(event));
}

void EventSystem::SystemEventRelativeToView_KeyboardFocusRestored(IView* root)
{
    if (!root)
        return;
    m_hasFocus = true;
    IView* capture = GetKeyboardCaptureView();
    // The capture is told if it is in this tree, otherwise the root; the loss of focus below picks
    // its view the same way.
    IViewReference target(capture && capture->GetRootView() == root ? capture : root);
    target->OnKeyboardFocusChanged(true);
}

void EventSystem::SystemEventRelativeToView_KeyboardFocusLost(IView* root)
{
    if (!root)
        return;
    m_hasFocus = false;
    IView* capture = GetKeyboardCaptureView();
    IViewReference target(capture && capture->GetRootView() == root ? capture : root);
    target->OnKeyboardFocusChanged(false);
}

// A view makes the capture explicit, so it outlasts button releases; null gives it up and also
// forgets a press under way.
void EventSystem::CaptureMouseForView(IView* view, bool notify)
{
    IViewReference old(GetMouseCaptureView());
    m_mouseCapture = view ? view->GetViewID() : IView::kNullViewID;
    m_explicitMouseCapture = view != nullptr;
    if (!view) {
        m_buttonDown = false;
        m_dragging = false;
    }
    // Told after the new capture is in place, so the old view sees the new state if it asks.
    // Capturing again for the same view sends nothing.
    if (notify && old && old.get() != view)
        old->OnEndMouseTracking();
}

void EventSystem::CaptureKeyboardForView(IView* view, bool notify)
{
    IViewReference old(GetKeyboardCaptureView());
    m_keyboardCapture = view ? view->GetViewID() : IView::kNullViewID;
    // The capture has changed by now even without a notice; `notify` only decides whether the
    // views hear of it.
    if (!notify || old.get() == view)
        return;
    // The loss is reported before the gain, so two views do not both believe they have the focus.
    if (old)
        old->OnKeyboardFocusChanged(false);
    if (view)
        view->OnKeyboardFocusChanged(true);
}

// Drops captures and hover entries in the subtree without telling the views. It has to run while
// the subtree's views still exist and hang together, as membership is found through their ids and
// parents.
void EventSystem::ForgetSubtree(IView* subtreeRoot)
{
    auto inSubtree = [subtreeRoot](IView::ViewID id) {
        IView* v = IView::ViewByIDIfExists(id);
        return v && (v == subtreeRoot || v->IsDescendantOf(subtreeRoot));
    };
    if (inSubtree(m_mouseCapture)) {
        m_mouseCapture = IView::kNullViewID;
        m_explicitMouseCapture = false;
        // The press went to a view of this subtree, so it ends with the capture.
        m_buttonDown = false;
        m_dragging = false;
    }
    if (inSubtree(m_keyboardCapture))
        m_keyboardCapture = IView::kNullViewID;
    std::erase_if(m_hover, inSubtree);
}

void EventSystem::SynthesizeMouseEvent(IView* root, const CoordPoint& location, uint32_t modifiers, int32_t button,
    int32_t clickCount, bool down)
{
    // The earlier value is put back at the end, so a synthesized event sent from within another
    // leaves the outer one still marked.
    const bool was = std::exchange(m_synthesizing, true);
    if (down)
        SystemEventRelativeToView_MouseDown(root, location, modifiers, button, 0, clickCount, true);
    else
        SystemEventRelativeToView_MouseUp(root, location, modifiers, button, 0, clickCount, true);
    m_synthesizing = was;
}

void EventSystem::AddEventHook(IView* view)
{
    // A view is entered once; adding it again does not move it ahead of newer hooks.
    if (view && std::find(m_hooks.begin(), m_hooks.end(), view->GetViewID()) == m_hooks.end())
        m_hooks.push_back(view->GetViewID());
}

void EventSystem::RemoveEventHook(IView* view)
{
    if (view)
        std::erase(m_hooks, view->GetViewID());
}

// Replaces the whole state with that of a new instance; views that held a capture or were hovered
// are not told.
void EventSystem::Reset()
{
    *this = EventSystem();
}
