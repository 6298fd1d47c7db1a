#pragma once

#include "docwindow/TopLevelViewBackEndMac.h"
#include "Lattice/AccessibilityObject.h"

#include "AppKit/NSEvent.h"

#include <memory>
#include <string>

class TNTopLevelView;
class XInternalDragReference;

// The back end of a TNTopLevelView: turns its native events into events of
// the view system addressed to this root view.
class TopLevelViewMac : public TopLevelViewBackEndMac {
public:
    explicit TopLevelViewMac(TNTopLevelView* view);

    TNTopLevelView* GetTopLevelNSView() const { return m_view; }
    void DetachTopLevelNSView();

    // The event's own type decides; the type passed is what the caller expected.
    void DispatchMouseEvent(NSEvent& event, unsigned type);
    void DispatchGestureEvent(const NSEvent& event, int32_t kind);
    void SetAllowNextMouseEvent();
    // The gesture state is shared by every window.
    static void ResetGestureState();

    void ScheduleRectForPresentation(const Vireo::CoordRect& rect) override;
    uint64_t GetPresentationTimerID() const { return m_presentationTimer; }
    void OnTimer(uint64_t timerID) override;
    // The native window draws the tree when it is shown.
    void UpdateViewsForPendingDisplay(bool immediately) override;

    virtual void OnKeyboardFocusRestored();
    virtual void OnKeyboardFocusKilled();
    void OnWindowWillClose();
    void OnGesture(const IGestureEvent* event) override;
    void AbandonIMETextInput() override;
    void BeginForceRomanInputSourcesOnly() override;
    void EndForceRomanInputSourcesOnly() override;
    // The pointer of a drag over the tree, in root coordinates.
    virtual void UpdateMousePointOnDrag(const Vireo::CoordPoint& point) { (void)point; }
    // The view that takes a drop at the point (root coordinates) and the
    // point in its coordinates; null when no view does.
    void GetDropTargetViewAndTransformedPoint(IView*& view, Vireo::CoordPoint& transformed, const Vireo::CoordPoint& point);
    // Drags from a view of the tree: the drag's promised flavours are asked
    // of that view while it lives.
    std::shared_ptr<XInternalDragReference> CreateDragObjectForView(IView* view);
    int16_t BeginDragForView(IView* view, NSEvent* event, XInternalDragReference& drag, const Vireo::CoordPoint& point,
        const Vireo::CoordPoint& imageSize);
    IView::ViewID GetDragSourceViewID() const { return m_dragSource; }
    virtual bool beginDrawing() { return true; }
    virtual void endDrawing() {}
    virtual bool shouldSuppressUpdating() { return false; }

    Vireo::CoordPoint GetWindowCoordinatesFromLocal(const Vireo::CoordPoint& p) const override;
    Vireo::CoordPoint GetLocalCoordinatesFromWindow(const Vireo::CoordPoint& p) const;
    // Between the view system's screen (down from the top of the menu-bar
    // screen) and the native one (up from its bottom); both ways flip y.
    Vireo::CoordPoint GetNativeScreenCoordinatesFromViewSystemScreenCoordinates(const Vireo::CoordPoint& p) const;
    Vireo::CoordPoint GetViewSystemScreenCoordinatesFromNativeScreenCoordinates(const Vireo::CoordPoint& p) const;
    Vireo::CoordRect GetNativeScreenBoundingRectFromViewSystemScreenBoundingRect(const Vireo::CoordRect& r) const;
    Vireo::CoordRect GetViewSystemScreenBoundingRectFromNativeScreenBoundingRect(const Vireo::CoordRect& r) const;
    uint32_t GetAutoresizingMask() const override { return 18; }
    std::string DebugStr() const override { return "TopLevelViewMac"; }


    // What assistive applications read of the root view; a document
    // window's root view answers for its window.
    virtual std::string Automation_GetAutomationIdentificationAsUTF8String() const { return {}; }
    virtual std::string Automation_GetAutomationDescriptionAsUTF8String() const { return {}; }
    virtual int32_t Automation_GetZoomLevel() const { return 0; }
    virtual bool Automation_SetupMode() const { return false; }
    // Deletes the selected layout objects; false when refused or nothing went.
    virtual bool Automation_Delete() { return false; }
    bool Automation_IsIgnored() const override { return false; }
    int32_t Automation_GetViewType() const override { return 0; }
    // The root view's accessibility object, made on first use with the
    // native view's element; null when the view system cannot make one.
    AccessibilityObject* getAccessibilityObject();

protected:
    ~TopLevelViewMac() override;

private:
    TNTopLevelView* m_view;
    bool m_lastLeftDownWasControlClick = false;
    uint64_t m_presentationTimer = 0;
    IView::ViewID m_dragSource = IView::kNullViewID;
    Vireo::RefCountedObjPtr<AccessibilityObject> m_accessibility;
};
