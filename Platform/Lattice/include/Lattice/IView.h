#pragma once

#include "Lattice/IEvent.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EventSystem;
class IGraphics;
class ITopLevelViewBackEnd;
class XInternalDragReference;
class IView;

// Decides which views a rectangle search keeps. The rectangle is in the
// visited view's coordinates; the flag is the caller's, handed through.
class IViewVisitor {
public:
    virtual ~IViewVisitor() = default;
    // By default: a view that draws in the hierarchy and meets the rectangle.
    virtual bool Accept(IView& view, const Vireo::CoordRect& rect, bool flag);
    virtual bool ShouldVisitChildren(IView&) { return true; }
};

// A view of the view tree. Views are reference counted: a parent retains its
// children, and callbacks keep a view's id rather than a pointer. Frames are
// in the parent's coordinates, y running down; a view's affine transform
// maps its bounds (about their origin) into the frame's origin.
class IView : public Vireo::RefCountedObj {
public:
    using ViewID = uint64_t;
    static constexpr ViewID kNullViewID = 0;

    // The top level shows types 1 to 9 as the program's cursor of that
    // number and 10 to 25 as the one after; 0 is the arrow. 17 to 20 are the
    // resize cursors of edges and corners.
    enum CursorType : int32_t { kCursorDefault = 0, kCursorArrow = 0, kCursorIBeam = 1, kCursorCrosshair = 2,
        kCursorHand = 14, kCursorHorizontalRuler = 8, kCursorVerticalRuler = 9, kCursorResizeLeftRight = 17,
        kCursorResizeUpDown = 18, kCursorResizeTopLeftBottomRight = 19, kCursorResizeTopRightBottomLeft = 20,
        kCursorNoChange = 26 };

    // Autoresizing bits: 2 width sizable, 16 height sizable.
    static constexpr uint32_t kWidthSizable = 2;
    static constexpr uint32_t kHeightSizable = 16;

    // A reference that does not retain: it answers the view while it lives.
    template <typename T = IView>
    class weak_ptr {
    public:
        weak_ptr() = default;
        weak_ptr(const IView* view) : m_id(view ? view->GetViewID() : kNullViewID) {}
        T* get() const { return dynamic_cast<T*>(IView::ViewByIDIfExists(m_id)); }
        T* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
        ViewID id() const { return m_id; }

    private:
        ViewID m_id = kNullViewID;
    };

    IView();
    IView(const IView&) = delete;
    IView& operator=(const IView&) = delete;

    // The one event system of the process.
    static EventSystem* m_pEventSystem;

    ViewID GetViewID() const { return m_viewID; }
    static IView* ViewByIDIfExists(ViewID id);
    static IView* ViewByIDIfExistsAndIsNotInOrphanedHierarchy(ViewID id);
    static bool Exists(ViewID id) { return ViewByIDIfExists(id) != nullptr; }

    // Tree. AddChild retains the child and puts it in front of its siblings.
    IView* GetParent() const { return m_parent; }
    const std::vector<Vireo::RefCountedObjPtr<IView>>& GetChildren() const { return m_children; }
    virtual void AddChild(IView* child);
    void SendChildViewToBack(IView* child);
    void InsertChildViewBelowChildView(IView* child, IView* sibling);
    void RemoveFromParent();
    void RemoveAllChildren();
    IView* GetRootView();
    const IView* GetRootView() const;
    bool IsDescendantOf(const IView* ancestor) const;
    // The nearest ancestor (not the view itself) that the predicate accepts.
    IView* GetAncestorView(const std::function<bool(IView*)>& accept) const;
    static void TraverseViewAndDescendants(IView* view, const std::function<void(IView*)>& visit);

    // Top level: the root view of a window carries the back end; a tree is
    // orphaned unless its root says otherwise.
    ITopLevelViewBackEnd* GetTopLevelBackEnd() const;
    void SetTopLevelBackEnd(ITopLevelViewBackEnd* backEnd) { m_backEnd = backEnd; }
    void SetOrphaned(bool orphaned) { m_orphaned = orphaned; }
    bool IsInOrphanedHierarchy() const;
    void SetNativeView(void* nativeView) { m_nativeView = nativeView; }
    void* GetNativeView() const { return m_nativeView; }

    // Geometry.
    const Vireo::CoordRect& GetFrame() const { return m_frame; }
    virtual void SetFrame(const Vireo::CoordRect& frame);
    Vireo::CoordRect GetBounds() const;
    virtual void SetExplicitBounds(const Vireo::CoordRect& bounds);
    // The part of the bounds that the ancestors' bounds do not clip away.
    Vireo::CoordRect GetVisibleBounds() const;
    void SetAutoresizingMask(uint32_t mask) { m_autoresizingMask = mask; }
    virtual uint32_t GetAutoresizingMask() const { return m_autoresizingMask; }
    // Resizes the autoresizing children after the bounds changed.
    virtual void ResizeSubviewsWithOldSize(const Vireo::CoordSize& oldSize);
    void SetAffineTransform(const Vireo::Coord3x3Matrix& transform);
    const Vireo::Coord3x3Matrix& GetAffineTransform() const { return m_transform; }

    // Mapping. Local to parent, to the root, and between any two views of a
    // tree (a null view means the root).
    Vireo::Coord3x3Matrix GetLocalToParentMatrix() const;
    Vireo::Coord3x3Matrix GetLocalToRootMatrix() const;
    Vireo::CoordPoint ConvertPointToView(const Vireo::CoordPoint& p, const IView* to) const;
    Vireo::CoordPoint ConvertPointFromView(const Vireo::CoordPoint& p, const IView* from) const;
    // The bounding box of the mapped rectangle.
    Vireo::CoordRect ConvertRectToView(const Vireo::CoordRect& r, const IView* to) const;
    Vireo::CoordRect ConvertRectFromView(const Vireo::CoordRect& r, const IView* from) const;
    Vireo::CoordPoint GetScreenCoordinatesFromLocal(const Vireo::CoordPoint& p) const;
    virtual Vireo::CoordPoint GetLocalCoordinatesFromScreen(const Vireo::CoordPoint& p) const;
    Vireo::CoordRect GetScreenBoundingRectFromLocal(const Vireo::CoordRect& r) const;
    Vireo::CoordRect GetWindowBoundingRectFromLocal(const Vireo::CoordRect& r) const;

    // Display.
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);
    // The view and its subtree are composited at this alpha.
    double GetAlphaValue() const { return m_alpha; }
    void SetAlphaValue(double alpha);
    // Visible itself and every ancestor.
    bool IsVisibleInHierarchy() const;
    // A view its parent does not clip draws and takes the mouse beyond the
    // parent's bounds, in front of its clipped siblings.
    void SetClippedByParent(bool clipped) { m_clippedByParent = clipped; }
    bool IsClippedByParent() const { return m_clippedByParent; }
    virtual bool DoesDrawContent() const { return m_drawsContent; }
    void SetDoesDrawContent(bool draws) { m_drawsContent = draws; }
    // Whether the view wants a native view of its own.
    virtual bool WantsNativeView() const { return false; }
    // How a view beside a scrolled document keeps its place: bit 1 holds it
    // still horizontally, bit 2 vertically; 0 scrolls it with its parent.
    enum FloatingViewOption : int32_t { kFloatingNone = 0, kFloatingFixedX = 1, kFloatingFixedY = 2, kFloatingFixed = 3 };
    virtual int32_t GetFloatingViewOption() const { return kFloatingNone; }
    void NeedsDisplay() { NeedsDisplayInRect(GetBounds(), false); }
    virtual void NeedsDisplayInRect(const Vireo::CoordRect& rect, bool fromChild = false);
    // Draws the view's content; the device's user space is the view's own.
    virtual void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty);
    // Draws the view and its visible descendants, clipped to the dirty
    // rectangle (in this view's coordinates).
    void DrawTree(IGraphics& graphics, const Vireo::CoordRect& dirty);

    // Events. A handler that does not take an event passes it to the parent;
    // the key and text handlers answer whether some view handled it.
    virtual bool HitTest(const Vireo::CoordPoint& localPoint) const;
    // While a scroll view shows a rectangle of a descendant, each ancestor
    // inside the scrolled content may widen it; both rectangles are in this
    // view's coordinates, the visible one is what the content shows now.
    virtual void AdjustScrollRectOfDescendent(Vireo::CoordRect& scrollRect, const Vireo::CoordRect& visibleRect,
        const IView* descendant) const;
    virtual bool IsEnterLeaveEventReceived(const Vireo::CoordPoint& localPoint) const;
    virtual bool AllowEventsToBeHookedByView() const { return true; }
    // A hooking ancestor sees its descendants' events first (root first);
    // answering true swallows the event.
    void SetHooksDescendantEvents(bool hooks) { m_hooksEvents = hooks; }
    bool HooksDescendantEvents() const { return m_hooksEvents; }
    virtual bool OnHookedEvent(IView* target, const IEvent& event);
    virtual void OnMouseDown(const IMouseButtonDownEvent* event);
    virtual void OnMouseUp(const IMouseButtonUpEvent* event);
    virtual void OnMouseMove(const IMouseMoveEvent* event);
    virtual void OnMouseDragBegin(const IMouseDragEvent* event);
    virtual void OnMouseDrag(const IMouseDragEvent* event);
    virtual void OnMouseDragEnd(const IMouseDragEvent* event);
    virtual void OnMouseEnter(const IMouseEnterEvent* event);
    virtual void OnMouseLeave(const IMouseLeaveEvent* event);
    virtual void OnEndMouseTracking();
    virtual void OnScrollWheel(const IScrollWheelEvent* event);
    virtual void OnGesture(const IGestureEvent* event);
    virtual bool OnKeyDown(const IKeyDownEvent* event);
    virtual bool OnKeyUp(const IKeyUpEvent* event);
    virtual bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event);
    virtual bool OnTextInsertion(const ITextInputInsertEvent* event);
    virtual bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event);
    virtual bool OnUnmarkText(const ITextInputUnmarkTextEvent* event);
    // The window holding the tree gained or lost the keyboard; told to the
    // view with the keyboard.
    virtual void OnKeyboardFocusChanged(bool hasFocus);
    // The cursor over the view: the one set with SetDefaultCursor while it is
    // enabled, else the arrow. Views may answer their own.
    virtual CursorType GetDefaultCursor() const { return m_cursorEnabled ? m_cursor : kCursorArrow; }
    void SetDefaultCursor(CursorType cursor) { m_cursor = cursor; }
    void SetDefaultCursorEnabled(bool enabled) { m_cursorEnabled = enabled; }
    bool IsDefaultCursorEnabled() const { return m_cursorEnabled; }
    // Hands the event, converted to the view's coordinates, to its handler.
    static void PassEventToView(IView* view, const IEvent& event);

    // Text-input queries of the view with the keyboard.
    virtual bool HasMarkedText() const { return false; }
    virtual void GetMarkedTextRange(int32_t& first, int32_t& last) const { first = 0; last = -1; }
    virtual void GetSelectedTextRange(int32_t& first, int32_t& end) const { first = 0; end = 0; }
    virtual int32_t GetTextContentInRange(std::string& text, int32_t first, int32_t last) const;
    virtual Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const;
    virtual int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const;
    virtual void AbandonIMETextInput();
    virtual void BeginForceRomanInputSourcesOnly();
    virtual void EndForceRomanInputSourcesOnly();

    // Mouse events made by the program at a point of this view, entering
    // its tree through the event system as the window's would (hooks,
    // capture and hit testing included).
    void SynthesizeMouseButtonDown(const Vireo::CoordPoint& localPoint, int32_t button, uint32_t modifiers,
        int32_t clickCount = 1);
    void SynthesizeMouseButtonUp(const Vireo::CoordPoint& localPoint, int32_t button, uint32_t modifiers,
        int32_t clickCount = 1);
    // The deepest view of this tree under a point of this view, or null.
    IView* GetViewHit(const Vireo::CoordPoint& localPoint);
    // Appends this view and its descendants that the visitor accepts for a
    // rectangle of this view, in preorder; hidden views are skipped with
    // their subtrees.
    virtual void GetAllViewsHit(const Vireo::CoordRect& rect, IViewVisitor& visitor, bool flag,
        std::vector<IView*>& hit);
    // Scrolls the nearest enclosing scroll view so that the rectangle (in
    // this view's coordinates) shows; with alsoEnclosing the scroll views
    // around that one follow. Answers whether anything scrolled.
    bool ScrollRectToVisible(const Vireo::CoordRect& rect, bool alsoEnclosing);
    // The view at the top of this view's tree.
    IView* GetTopMostView() { return GetRootView(); }

    static IView* GetKeyboardCapture();
    static IView* GetMouseCapture();
    static bool AnyMouseButtonDown();

    // Drags: a view that takes drops answers CanBeDragTarget and hears the
    // drag while the pointer is over it; the handlers answer whether they
    // took it. A drag source supplies promised flavours on request.
    virtual bool CanBeDragTarget() const { return false; }
    virtual bool OnDragTargetEntered(XInternalDragReference*) { return false; }
    virtual bool OnDragTargetUpdated(XInternalDragReference*) { return false; }
    virtual bool OnDragTargetExited(XInternalDragReference*) { return false; }
    virtual bool OnDragTargetDrop(XInternalDragReference*) { return false; }
    virtual bool OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag);
    // The deepest view under a point of this view that takes drops, this
    // view included; null when none does.
    IView* GetViewForDrop(const Vireo::CoordPoint& localPoint);

    // Messages: SendMessage at once (or, not immediately, queued until the
    // next DispatchImmediateMessages); PostMessage through the run loop after
    // the delay. Both reach OnMessage while the view lives.
    virtual void OnMessage(int32_t message, const std::vector<uint8_t>& data);
    static void SendMessage(ViewID id, int32_t message, bool immediately = true);
    static void PostMessage(ViewID id, std::vector<uint8_t> data, int32_t message, double delaySeconds = 0);

    // Timers on the run loop's clock; OnTimer gets the id.
    uint64_t AcquireTimer(double seconds);
    static void ReleaseTimer(uint64_t timerID);
    virtual void OnTimer(uint64_t timerID);

    // After a display of the tree the view registered for with its back end.
    virtual void OnDisplayNotification() {}
    // Called once the view's tree left its top level.
    virtual void OnViewOrphanedFromTopLevelHierarchy() {}
    virtual std::string DebugStr() const { return "IView"; }

    // Accessibility. A view the accessibility tree skips may name another
    // view that stands in for it; the link does not retain.
    virtual bool Automation_IsIgnored() const { return false; }
    virtual int32_t Automation_GetViewType() const { return 0; }
    virtual bool Automation_CanReceiveKeyboardFocus() const { return false; }
    IView* GetAccessibilityIView() const { return ViewByIDIfExists(m_accessibilityView); }
    void SetAccessibilityIView(const IView* view) { m_accessibilityView = view ? view->GetViewID() : kNullViewID; }

protected:
    ~IView() override;

private:
    void DetachChild(IView* child);
    void DrawTreeOpaque(IGraphics& graphics, const Vireo::CoordRect& dirty);

    ViewID m_viewID;
    IView* m_parent = nullptr;
    std::vector<Vireo::RefCountedObjPtr<IView>> m_children;
    ITopLevelViewBackEnd* m_backEnd = nullptr;
    void* m_nativeView = nullptr;
    Vireo::CoordRect m_frame;
    Vireo::CoordPoint m_boundsOrigin;
    bool m_hasExplicitBounds = false;
    Vireo::CoordSize m_explicitSize;
    Vireo::Coord3x3Matrix m_transform;
    uint32_t m_autoresizingMask = 0;
    bool m_visible = true;
    double m_alpha = 1;
    bool m_clippedByParent = true;
    bool m_drawsContent = true;
    bool m_orphaned = true;
    bool m_hooksEvents = false;
    CursorType m_cursor = kCursorArrow;
    bool m_cursorEnabled = false;
    ViewID m_accessibilityView = kNullViewID;
};

// A reference that retains the view.
using IViewReference = Vireo::RefCountedObjPtr<IView>;
