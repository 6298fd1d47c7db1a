#pragma once

#include "DesignSurface/LayoutObjectView.h"

#include <map>
#include <set>
#include <vector>

class ButtonLayoutObjectView;
class SegmentsOverlayView;

// The view of a button bar: its segments are button views inside it, each
// given an equal slice of the bar's inner area, with divider lines between
// neighbours. In browse mode it keeps one segment checked, the bar's active
// segment; in layout mode a selected segment dragged along the bar takes
// another place among the segments.
class SegmentedBarLayoutObjectView : public LayoutObjectView {
public:
    struct SegmentInfo {
        ButtonLayoutObjectView* view = nullptr;
        Vireo::CoordRect frame; // in the bar's coordinates
    };
    // Less time than this between press and drag starts no reorder.
    static constexpr uint32_t kDragDelayMilliseconds = 300;

    SegmentedBarLayoutObjectView();

    // The nearest bar view among the view and its ancestors.
    static SegmentedBarLayoutObjectView* GetSegmentedBarLOVFromDescendent(IView* view);

    void AddChild(IView* child) override;
    // The bar's box and its dividers draw from shared images.
    std::string GetImageCacheKey() const override { return ProvidedImageCacheKey(); }
    std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate() override;
    void LayoutComponentsIfNeeded(bool force) override;
    void HandleMessage(int32_t message) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnEndMouseTracking() override;

    // A segment's checked state changed: a checked segment unchecks the others.
    void OnSegmentBecomeActive(ButtonLayoutObjectView& segment);
    // The segment's frame in the bar; the zero rectangle when it has none.
    Vireo::CoordRect GetSegmentFrame(uint32_t segmentKey) const;
    const std::map<uint32_t, SegmentInfo>& GetSegments() const { return m_segments; }
    uint32_t GetActiveSegmentKey() const { return m_activeKey; }
    // An open popover of the active segment.
    bool IsPopoverOpen() const;
    // The divider lines between the shown segments, in the bar's coordinates.
    std::vector<Vireo::CoordRect> GetAllDividerLineFrames() const;
    bool IsVertical() const;
    // Over the segments; made by the first layout pass.
    SegmentsOverlayView* GetOverlay() const { return m_overlay.get(); }

    // Drag reorder, points in the bar's coordinates.
    void StartDragReorder(ButtonLayoutObjectView& segment, const Vireo::CoordPoint& point);
    void EndDragReorder();
    bool IsDragging() const { return m_dragged != nullptr; }
    // Moves the segment at one place among the bar's segments to another.
    void SwapSegmentsOrder(size_t from, size_t to);
    // Whether a press on a segment at pressTime (milliseconds) followed by a drag at
    // dragTime may start a reorder.
    bool CanStartDragReorder(const ButtonLayoutObjectView& segment, uint32_t pressTime, uint32_t dragTime) const;

    // The segments that keyboard focus goes to next and before the focused one.
    uint32_t GetNextFocusSegment() const;
    uint32_t GetPrevFocusSegment() const;
    void GetSelectedVisibleSegments(std::set<IView::ViewID>& ids) const;
    // For accessibility: the segment under a point of the window (root
    // coordinates), else the bar.
    IView* GetAccessibleHitView(const Vireo::CoordPoint& rootPoint);

    int32_t Automation_GetViewType() const override { return 11; }
    std::string DebugStr() const override;

protected:
    ~SegmentedBarLayoutObjectView() override;

private:
    // The shown segment step places after the focused one, round the bar.
    uint32_t GetFocusSegmentAfter(int step) const;
    // One pass over the segments: their frames, the dividers and the checked segment.
    void LayoutSegments();
    std::vector<uint32_t> SegmentKeys() const;
    std::vector<ButtonLayoutObjectView*> SegmentViews() const;
    bool UpdateVisibleSegmentsViewInfo();
    void UpdateVisibleSegmentsFrameInfo();
    void UpdateDraggedSegmentFrame();
    void PositionSegments();
    void UpdateDividerViews();
    void InitActiveSegment();
    // The segment the bar's calculation chooses on the shown record.
    void EvaluateActiveSegmentCalc();
    // Whether the record or portal row shown changed since the last look.
    bool UpdateRepresentedRowInfos();
    void HandleDataRefresh();
    // A bar moved to another record takes that record's stored segment.
    void HandleRepositionNotification();
    uint32_t StoredActiveKey() const;
    bool IsCalculated() const;
    void UpdateActiveSegmentState();
    void ResetSegmentsDisplayState();
    Vireo::CoordRect InnerArea() const;
    static Vireo::Coord Lead(const Vireo::CoordRect& r, bool vertical) { return vertical ? r.top : r.left; }
    static Vireo::Coord Trail(const Vireo::CoordRect& r, bool vertical) { return vertical ? r.Bottom() : r.Right(); }

    std::map<uint32_t, SegmentInfo> m_segments;
    IViewReference m_container;
    Vireo::RefCountedObjPtr<SegmentsOverlayView> m_overlay;
    std::vector<IViewReference> m_dividers;
    uint32_t m_activeKey = 0;
    ButtonLayoutObjectView* m_dragged = nullptr;
    Vireo::CoordPoint m_dragStart, m_dragCurrent;
    Vireo::Coord m_lowerBound = 0, m_upperBound = 0;
    bool m_displayUpdate = false;
    bool m_openPopoverCheck = true;
    // A click action of a segment runs; refreshes wait for its end.
    int32_t m_actionNesting = 0;
    bool m_refreshPending = false;
    bool m_writeBack = true;
    uint64_t m_mainRow = 0, m_portalRow = 0;
};
