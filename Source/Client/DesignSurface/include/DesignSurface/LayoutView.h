#pragma once

#include "DesignSurface/LayoutViewController.h"
#include "Lattice/BaseBackedView.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/CoordGeometry.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <utility>

namespace Vireo {
class LayoutObjectStore;
class LayoutPart;
class TNWindowModel;
}
class CSSBlockView;
class DSDocSlideMgr;
class FrontLayerContainerView;
class IPageBreakFunctor;
class LayoutBackgroundView;
class IGraphicsTextStyle;
class LayoutObjectRenderProxyManager;
class LayoutViewBuilder;
class PartsView;
class XInternalDragReference;

// The root view of one layout shown in a window: holds the parts view, a
// registry from layout objects to their views (kept only in layout mode and
// while printing), remembers the active popover, and paints what lies
// behind and around the parts. Its observers hear when it loses all its
// children.
class LayoutView : public BaseBackedView, public Vireo::NotificationSubject {
public:
    using ObjectKey = uint32_t;
    using RegistryKey = std::pair<ObjectKey, int16_t>;
    using LayoutObjectViewCache = std::map<int, CSSBlockView*>;

    enum PrintFlags : uint32_t {
        kPrinting = 0x100000, kBlankForm = 0x1000, kBoxedFields = 0x4000, kUnderlinedFields = 0x800
    };

    LayoutView();

    void Init(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager,
        LayoutViewController* controller = nullptr);
    LayoutViewController* GetController() const { return m_controller; }
    // The controller's destructor calls it, so that a view outliving it forwards nothing.
    void ClearController() { m_controller = nullptr; }
    Vireo::TNWindowModel* GetWindow() const { return m_window; }
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const { return m_manager; }

    // The style of the plain text that object views show; none, no text is drawn.
    void SetPlainTextStyle(std::unique_ptr<IGraphicsTextStyle> style);
    const IGraphicsTextStyle* GetPlainTextStyle() const { return m_textStyle.get(); }

    // Registry.
    IView* GetView(ObjectKey key, int16_t repetition) const;
    // The same; with create, the views of the object's containers that have
    // not built their children yet build them first, from the top down.
    IView* GetView(ObjectKey key, int16_t repetition, bool create);
    void SetView(ObjectKey key, int16_t repetition, IView* view);
    void RemoveView(const IView* view);
    size_t GetRegisteredViewCount() const { return m_objectViews.size(); }

    // Popovers.
    // The last popover made active, while the layout says a popover is active.
    IView* GetActivePopoverView() const;
    void SetActivePopoverView(IView* popover);
    IView* GetLastActivePopoverView() const { return m_activePopover.get(); }
    // New popover views go below this child; cleared with the children.
    void SetPopoverAnchor(IView* anchor) { m_popoverAnchor = anchor; }
    IView* GetPopoverAnchor() const { return m_popoverAnchor; }

    // The controller's, or null without one.
    IView* GetActiveObjectView() const;
    ILayoutObjectViewDelegate* GetObjectViewDelegate() const;

    // Drag auto-scroll: every 0.1 s the controller scrolls for what is dragged.
    void StartAutoScrollTimer(LayoutViewController::TrackObjectType type);
    void StopAutoScrollTimer();
    bool IsTrackingDragForScrolling() const;
    LayoutViewController::TrackObjectType GetTrackedObject() const { return m_trackedObject; }

    // Drags from other views and windows: handed to the controller; only
    // layout mode takes drops.
    bool OnDragTargetEntered(XInternalDragReference* drag) override;
    bool OnDragTargetUpdated(XInternalDragReference* drag) override;
    bool OnDragTargetExited(XInternalDragReference* drag) override;
    bool OnDragTargetDrop(XInternalDragReference* drag) override;
    bool CanBeDragTarget() const override;
    void SetCanBeDragTarget(bool) {}
    // A drag inside the view: handed to the controller.
    bool HandleDrag(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to, uint32_t modifiers);

    // Building.
    void Rebuild(LayoutViewBuilder& builder);
    uint32_t GetLayoutKey() const { return m_layoutKey; }
    void SetLayoutKey(uint32_t key) { m_layoutKey = key; }
    // Set on every change of layout or mode (a rebuild sees it too); each rebuild takes it.
    void SetModeChanged(bool changed) { m_modeChanged = changed; }
    void TakeModeChangedFlag();
    bool GetRebuiltAfterModeChange() const { return m_rebuiltAfterModeChange; }
    PartsView* GetPartsView() const { return m_partsView; }
    void SetPartsView(PartsView* view) { m_partsView = view; }
    // Layout mode's editing layers over the objects; cleared by each rebuild.
    FrontLayerContainerView* GetFrontLayerContainer() const { return m_frontLayers; }
    void SetFrontLayerContainer(FrontLayerContainerView* view) { m_frontLayers = view; }
    // Clears the tree, the registry and the component-view cache.
    void RemoveAllLayoutChildren();
    // Made by Init; each rebuild puts it back behind the parts.
    LayoutBackgroundView* GetBackgroundView() const { return m_background.get(); }
    void InstallBackgroundView(IView& parent);
    void SetBackgroundRect(const Vireo::CoordRect& rect);
    Vireo::CoordRect GetBackgroundRect(bool clampToPage) const;
    bool NeedsComponentLayout() const { return m_needsComponentLayout; }
    void ScheduleComponentLayout(bool layoutNeeded, bool styleChanged);
    void LayoutComponentsIfNeeded(bool schedule);
    void SetExplicitBounds(const Vireo::CoordRect& bounds) override;
    // A background view beside it, in its parent, keeps its frame.
    void SetFrame(const Vireo::CoordRect& frame) override;

    // Whether an object of the layout (popovers aside) moves or resizes with
    // the window; each output, when given, says so for its direction.
    bool LayoutHasAutoresizingObject(bool* horizontal, bool* vertical) const;
    // The same over the objects of one container (0: the top level), searched
    // into nested containers while anything is undecided.
    static bool DoesObjectInListHaveAutosizing(const Vireo::LayoutObjectStore& store, uint32_t container,
        bool* horizontal, bool* vertical, bool includePopovers);

    // Printing state, set by the print side.
    uint32_t GetPrintFlags() const { return m_printFlags; }
    void SetPrintFlags(uint32_t flags) { m_printFlags = flags; }
    bool IsPrinting() const { return (m_printFlags & kPrinting) != 0; }
    void SetPrintArea(const Vireo::CoordRect& r) { m_printArea = r; }
    void SetPrintedPartIndex(int16_t i) { m_printedPart = i; }
    void SetPageNumber(int64_t n) { m_pageNumber = n; }
    // The time every printed page shows.
    void SetPrintTime(std::chrono::system_clock::time_point t) { m_printTime = t; }
    std::chrono::system_clock::time_point GetPrintTime() const { return m_printTime; }
    int64_t GetPageNumber() const { return m_pageNumber; }
    void SetSuppressBackgrounds(bool on) { m_suppressBackgrounds = on; }
    // The printed part's page break at breakY (layout-view coordinates):
    // every shown object view below the parts view hides what starts below
    // it. Nothing for blank forms.
    void ProcessSubViewPageBreak(const Vireo::LayoutPart& part, double breakY);
    // The shrinkage of the part's top-level objects for sliding, then the
    // part's slide deltas. Nothing for blank forms.
    void CalculateShrinkage(DSDocSlideMgr& slideMgr, const Vireo::LayoutPart& part);
    // Hides what is not printed and slides the rest (blank forms only hide).
    void ApplySlidingShrinkingAndHiding(DSDocSlideMgr& slideMgr);
    // Which text lines belong on the page: lines are given to the functor in
    // page coordinates, the part's top lying at origin on the page.
    void SetPageBreakFunctor(const IPageBreakFunctor* functor, double origin)
    {
        m_pageBreak = functor;
        m_pageBreakOrigin = origin;
    }
    const IPageBreakFunctor* GetPageBreakFunctor() const { return m_pageBreak; }
    double GetPageBreakOrigin() const { return m_pageBreakOrigin; }
    // Hands every text line of the shown objects to the functor, as
    // printing the page would.
    void CalculateTextPageBreak(const IPageBreakFunctor& functor);
    // Whether a text line of the view (top and bottom in its coordinates)
    // belongs on the page, asked of the functor in page coordinates.
    bool CheckTextLine(const IPageBreakFunctor& functor, const IView& view, double top, double bottom) const;

    // Vets every event of the tree below: answers true to swallow it.
    bool OnHookedEvent(IView* target, const IEvent& event) override;
    static constexpr uint32_t kContextMenuAccess = 0x6000;

    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return true; }
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event) override;
    CursorType GetDefaultCursor() const override;
    void OnTimer(uint64_t timerID) override;
    bool OnKeyDown(const IKeyDownEvent*) override { return false; }
    bool OnKeyUp(const IKeyUpEvent*) override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override;

protected:
    ~LayoutView() override;

private:
    bool RegistryActive() const;
    void DrawFiller(IGraphics& graphics);
    bool UpdateLayoutBackground();
    CSSBlockView* BackgroundBlock() const;

    LayoutViewController* m_controller = nullptr;
    Vireo::RefCountedObjPtr<LayoutBackgroundView> m_background;
    IViewReference m_activePopover;
    IView* m_popoverAnchor = nullptr;
    uint64_t m_autoScrollTimer = 0;
    LayoutViewController::TrackObjectType m_trackedObject = LayoutViewController::kTrackNone;
    Vireo::TNWindowModel* m_window = nullptr;
    LayoutObjectRenderProxyManager* m_manager = nullptr;
    uint32_t m_layoutKey = 0;
    bool m_modeChanged = true;
    bool m_rebuiltAfterModeChange = true;
    // The layout and mode of the last rebuild.
    std::optional<std::pair<uint32_t, int16_t>> m_built;
    std::map<RegistryKey, IView*> m_objectViews;
    std::map<RegistryKey, LayoutObjectViewCache> m_componentViews;
    PartsView* m_partsView = nullptr;
    FrontLayerContainerView* m_frontLayers = nullptr;
    bool m_needsComponentLayout = true;
    Vireo::CoordRect m_backgroundRect {};
    Vireo::CoordRect m_printArea {};
    int16_t m_printedPart = -1;
    uint32_t m_printFlags = 0;
    int64_t m_pageNumber = 0;
    std::chrono::system_clock::time_point m_printTime {};
    bool m_suppressBackgrounds = false;
    const IPageBreakFunctor* m_pageBreak = nullptr;
    double m_pageBreakOrigin = 0;
    std::unique_ptr<IGraphicsTextStyle> m_textStyle;
};
