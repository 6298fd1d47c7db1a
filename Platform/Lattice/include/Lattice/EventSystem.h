#pragma once

#include "Lattice/IEvent.h"
#include "Lattice/IView.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// The one entry of events into view trees. Native events arrive relative to
// a root view; the event system hit-tests, keeps the mouse capture, the
// keyboard capture and the views under the mouse, runs the event hooks and
// delivers. Views are kept by id, so a view that goes leaves nothing behind.
class EventSystem {
public:
    static EventSystem& Get();

    void SystemEventRelativeToView_MouseDown(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers,
        int32_t button, double timestamp, int32_t clickCount, bool last);
    void SystemEventRelativeToView_MouseUp(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers,
        int32_t button, double timestamp, int32_t clickCount, bool last);
    // moving: no button is held; otherwise the mouse drags.
    void SystemEventRelativeToView_MouseMove(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers,
        double timestamp, bool moving);
    void SystemEventRelativeToView_MouseEnter(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers, double timestamp);
    void SystemEventRelativeToView_MouseLeave(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers, double timestamp);
    void SystemEventRelativeToView_ScrollWheel(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers,
        double timestamp, double dx, double dy, double dz, IEvent::Phase phase, IEvent::Phase momentumPhase);
    void SystemEventRelativeToView_Gesture(IView* root, int32_t kind, const Vireo::CoordPoint& location,
        double timestamp, int32_t phase, const Vireo::CoordPoint& delta);

    // Keyboard events go to the keyboard capture, else the root; while
    // keyboard queueing is on they wait for ProcessKeyboardEventQueue.
    void SystemEventRelativeToView_KeyDown(IView* root, uint32_t modifiers, void* nativeEvent,
        IEvent::DestroyFunction destroy, const std::string& characters, const std::string& charactersIgnoringModifiers,
        uint16_t keyCode, double timestamp);
    void SystemEventRelativeToView_KeyUp(IView* root, uint32_t modifiers, const std::string& characters,
        const std::string& charactersIgnoringModifiers, uint16_t keyCode, double timestamp);
    void SystemEventRelativeToView_KeyModifiersChanged(IView* root, uint32_t modifiers, double timestamp);
    void SystemEventRelativeToView_TextInsertion(IView* root, double timestamp, const std::string& text,
        int32_t inputKind, bool fromKeyDown, void* keyEvent, IEvent::DestroyFunction destroy,
        bool hasReplacementRange, int32_t replacementFirst, int32_t replacementLast);
    void SystemEventRelativeToView_SetMarkedText(IView* root, double timestamp, const std::string& text,
        std::pair<int32_t, int32_t> replacement, std::pair<int32_t, int32_t> marked, bool hasSelection,
        std::pair<int32_t, int32_t> selection, std::vector<IEvent::IMEUnderline> underlines, void* keyEvent,
        IEvent::DestroyFunction destroy);
    void SystemEventRelativeToView_UnmarkText(IView* root, double timestamp);
    void SystemEventRelativeToView_KeyboardFocusRestored(IView* root);
    void SystemEventRelativeToView_KeyboardFocusLost(IView* root);

    // Whether the last keyboard event delivered was taken by a view of the
    // tree; a queued event is not taken until it is delivered.
    void ClearEventConsumed() { m_eventConsumed = false; }
    bool IsEventConsumed() const { return m_eventConsumed; }

    void SetKeyboardEventQueueing(bool queue) { m_queueKeyboard = queue; }
    bool IsKeyboardEventQueueing() const { return m_queueKeyboard; }
    void ProcessKeyboardEventQueue();
    size_t QueuedKeyboardEventCount() const { return m_keyboardQueue.size(); }

    // An explicit capture takes every mouse (or keyboard) event until it is
    // released with null. Without one, a button-down captures the mouse for
    // the view it hit until the button goes up.
    void CaptureMouseForView(IView* view, bool notify);
    void CaptureKeyboardForView(IView* view, bool notify);
    IView* GetMouseCaptureView() const;
    // While a button is down: the rest of the click that the view (or a
    // view inside it) captured goes to another view.
    void RedirectMouseCapture(IView* from, IView* to);
    IView* GetKeyboardCaptureView() const;
    bool AnyMouseButtonDown() const { return m_buttonDown; }
    // The button went up where the view system did not see it (a drag loop
    // took the release): the press's tracking ends without a mouse-up.
    void EndMouseTracking();
    bool HasKeyboardFocus() const { return m_hasFocus; }

    // A mouse-button event the program makes, marked as synthesized.
    void SynthesizeMouseEvent(IView* root, const Vireo::CoordPoint& location, uint32_t modifiers, int32_t button,
        int32_t clickCount, bool down);

    // The hook chain: views that see every event of their own tree before
    // its target (the last added first), ahead of the hooking ancestors.
    // A hook answering true swallows the event.
    void AddEventHook(IView* view);
    void RemoveEventHook(IView* view);
    size_t EventHookCount() const { return m_hooks.size(); }

    // The deepest visible view under the point (root coordinates) that
    // accepts the hit, or null.
    static IView* HitTestFrom(IView* root, const Vireo::CoordPoint& rootPoint);
    // The views receiving enter and leave under the mouse, innermost first.
    std::vector<IView*> GetViewsUnderMouse() const;

    // A subtree left its parent: captures held in it end, its views leave
    // the hover list.
    void ForgetSubtree(IView* subtreeRoot);

    // Forgets every capture, hover and queued event (tests start clean).
    void Reset();

private:
    EventSystem() = default;
    void PrepareTree(IView* root);
    void DeliverMouse(IView* target, IMouseEvent& event);
    bool DeliverKey(IView* root, const std::shared_ptr<IEvent>& event);
    void DispatchKeyboard(IView* root, std::shared_ptr<IEvent> event);
    void UpdateHover(IView* root, const Vireo::CoordPoint& rootPoint, uint32_t modifiers, double timestamp);
    bool RunHooks(IView* target, const IEvent& event);

    IView::ViewID m_mouseCapture = IView::kNullViewID;
    bool m_explicitMouseCapture = false;
    IView::ViewID m_keyboardCapture = IView::kNullViewID;
    bool m_buttonDown = false;
    int32_t m_downButton = 0;
    bool m_dragging = false;
    Vireo::CoordPoint m_downRootLocation;
    bool m_hasFocus = true;
    std::vector<IView::ViewID> m_hover; // innermost first
    std::vector<IView::ViewID> m_hooks; // in the order added
    bool m_synthesizing = false;
    bool m_queueKeyboard = false;
    bool m_eventConsumed = false;
    struct QueuedKeyEvent {
        IView::ViewID root;
        std::shared_ptr<IEvent> event;
    };
    std::deque<QueuedKeyEvent> m_keyboardQueue;
};
