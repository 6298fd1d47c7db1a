#pragma once

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <functional>

namespace Vireo {
class LayoutObject;
class TNWindowModel;
}
class IActiveObjectView;
class IBlockViewDelegate;
class IEvent;
class IMouseButtonDownEvent;
class IMouseButtonUpEvent;
class IMouseDragEvent;
class IMouseEnterEvent;
class IMouseLeaveEvent;
class LayoutObjectRenderProxy;
class LayoutObjectView;
class LayoutView;
class PartsView;

// The mode strategy of one layout object view: the object's identity, its
// style state, and every mouse, hover, visibility and drawing decision.
// Browse behaviours serve browse, find and preview; design behaviours layout mode.
class LayoutObjectBehavior {
public:
    using State = Vireo::TNStyle::State;
    using Component = Vireo::TNStyle::Component;

    LayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window, const Vireo::LayoutObject& object);
    virtual ~LayoutObjectBehavior();
    LayoutObjectBehavior(const LayoutObjectBehavior&) = delete;
    LayoutObjectBehavior& operator=(const LayoutObjectBehavior&) = delete;

    LayoutObjectView* GetLayoutObjectView() const { return m_cloned ? m_cloned : &m_view; }
    LayoutObjectView& GetOriginalView() const { return m_view; }
    LayoutObjectView* GetClonedView() const { return m_cloned; }
    void SetClonedView(LayoutObjectView* view) { m_cloned = view; }
    uint32_t GetObjectKey() const { return m_objectKey; }
    // The object looked up afresh by key in the window's layout (never a
    // pointer kept across changes of the store); null when it is gone.
    const Vireo::LayoutObject* GetLayoutObject() const;
    Vireo::TNWindowModel& GetWindow() const { return m_window; }
    int16_t GetMode() const;
    int16_t GetViewStyle() const;
    bool IsTableView() const;

    virtual Vireo::CoordRect GetLayoutObjectFrame() const;
    virtual Vireo::CoordRect GetLayoutObjectUnrotatedBounds() const;
    virtual void SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& rect, bool option);
    virtual int16_t GetRepetition() const { return 1; }
    virtual bool IsRepetition() const { return false; }
    virtual bool IsHorizontalRepetition() const { return false; }
    virtual bool IsPrimaryRepetition() const { return true; }
    virtual bool IsFinalRepetition() const { return true; }
    virtual bool IsTableViewEmptyObject() const { return false; }
    virtual bool IsDesignBehavior() const { return false; }

    // The composite style state of the object.
    virtual State GetState() const;
    // The state machine: switches one state on or off and restyles the view.
    virtual void SetState(State state, bool on, LayoutObjectView* view = nullptr);
    bool HasStateOn(State state) const { return (m_states >> state) & 1u; }

    virtual IBlockViewDelegate* GetEventDelegate(Component) { return nullptr; }
    virtual bool IgnoreMouseClick(const Vireo::CoordPoint& point) const = 0;
    virtual bool IgnoreMouseHover(const Vireo::CoordPoint& point) const = 0;
    virtual bool CanAcceptEvent(const IEvent* event) const = 0;
    virtual bool BecomeActive(const IEvent* event);
    virtual void ResignActive(const IEvent* event);

    virtual bool ShouldDrawActiveBorders(bool fieldFrames) const { (void)fieldFrames; return false; }
    virtual bool ShouldDrawBordersAndBackground(Component) const { return true; }
    virtual bool ShouldDrawInnerShadow(Component c) const { return ShouldDrawBordersAndBackground(c); }
    virtual bool ShouldDrawOuterShadow(Component) const { return true; }
    virtual bool ShouldDrawIconOrScrollbar() const;
    virtual bool ShouldReserveSpaceForOnePtBorder(bool) const { return false; }

    virtual void OnMouseDown(const IMouseButtonDownEvent* event) = 0;
    virtual void OnMouseUp(const IMouseButtonUpEvent* event) = 0;
    virtual bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) = 0;
    virtual bool ShouldDragScroll() const { return false; }
    virtual void OnMouseDragBegin(const IMouseDragEvent* event) = 0;
    virtual void OnMouseDragEnd(const IMouseDragEvent* event) = 0;
    virtual void OnMouseEnter(const IMouseEnterEvent* event) = 0;
    virtual void OnMouseLeave(const IMouseLeaveEvent* event) = 0;
    virtual bool IsEnterLeaveEventReceived(const Vireo::CoordPoint& point) const;
    virtual IView::CursorType GetDefaultCursor() const;
    virtual void OnEndMouseTracking();
    virtual bool HandleSystemDrag(LayoutObjectView& view, const IMouseDragEvent* event) = 0;
    virtual bool CanBeDragTarget() const { return false; }
    virtual void SetCanBeDragTarget(bool) {}

    // Whether the window's active object is this object (and repetition).
    virtual bool IsActiveObject(bool ignoreRepetition) const;
    virtual bool IsVisible(bool evaluate) const { (void)evaluate; return true; }
    virtual bool ShouldSkipComponentLayoutForStateChange(State state) const { return state == Vireo::TNStyle::kPlaceholder; }

    LayoutView* GetLayoutView() const;
    LayoutObjectRenderProxy* GetProxy() const;
    IActiveObjectView* GetActiveObjectView() const;
    PartsView* GetPartsView() const;
    bool IsInHeaderOrFooter() const;
    bool IsInNavPart() const;
    bool IsInPartOutsideOfMainScrollView() const;
    bool HasRecords() const;
    bool IsCurrentRecord() const;
    void UpdateIfActiveView();

    // Shows an error code of an object entry through the window's session
    // (nothing for 0); the program may route it elsewhere.
    static void ReportError(Vireo::TNWindowModel& window, int32_t code);
    static std::function<void(Vireo::TNWindowModel&, int32_t)> sErrorHandler;

protected:
    // The composite state of a set of switched-on states.
    static State CompositeState(uint32_t states);
    // The layout part kind that holds the object, or -1.
    int PartKindOfObject() const;

private:
    LayoutObjectView& m_view;
    LayoutObjectView* m_cloned = nullptr;
    Vireo::TNWindowModel& m_window;
    uint32_t m_objectKey;
    uint32_t m_states = 0;
};
