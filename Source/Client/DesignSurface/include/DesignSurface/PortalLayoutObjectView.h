#pragma once

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/PortalRowScrollableViewStackProvider.h"
#include "DesignSurface/ScrollableViewStackManager.h"
#include "Lattice/ScrollView.h"
#include "Stratum/DBRowSet.h"

#include <memory>
#include <optional>

namespace Vireo {
class PortalLayoutObject;
class TaskHandler;
struct TaskData;
}
class PortalLayoutModeSummaryView;
class PortalRowView;
class ProgressOverlayView;
class TNScrollBar;

// The view of a portal: the records related to the current record, one
// row each. A row stack keeps row views only for the rows in sight of the
// portal's scroll view and reuses them for the rows scrolled into sight.
class PortalLayoutObjectView : public LayoutObjectView, public IScrollViewDelegate {
public:
    PortalLayoutObjectView();

    const Vireo::PortalLayoutObject* GetPortalObject() const;
    int16_t GetMode() const;

    // Loads the related set of the current record again and binds the rows to it.
    void UpdateRelatedSet();
    void ClearRelatedSet();
    bool HaveRelatedSet() const { return m_relatedSet != nullptr; }
    const Vireo::DBRowSetPtr& GetRelatedSet() const { return m_relatedSet; }
    // Takes a set, stopping the load of the one before; a set still loading
    // empties the portal until its task's end.
    void SetRelatedSet(Vireo::DBRowSetPtr&& set);
    void SetTaskHandler(std::shared_ptr<Vireo::TaskHandler> handler);
    const std::shared_ptr<Vireo::TaskHandler>& GetTaskHandler() const { return m_taskHandler; }
    // Whether a large related set is read in steps on a task: in browse
    // mode, unless a script blocks the user or the layout prints.
    bool AllowDeferredLoading() const;
    using LayoutObjectView::GetScriptRuntime;
    // Shown over the portal once a load has run for two seconds.
    ProgressOverlayView* GetProgressOverlay() const { return m_overlay.get(); }
    // Layout mode's veil and line over the rows after the first.
    PortalLayoutModeSummaryView* GetSummaryView() const { return m_summary.get(); }
    // Counts the related sets loaded; rows bound in an older one are bound again.
    uint64_t GetGeneration() const { return m_generation; }
    // The related record shown at a row index (from 0), or 0.
    uint64_t GetRelatedRowFromRowIndex(int64_t index) const;
    // The first related record shown, from 1.
    int64_t GetInitialRow() const;
    int16_t GetRowCount() const { return m_rowCount; }
    int64_t GetRelatedRowCount() const { return m_relatedRowCount; }
    int64_t GetShownRowCount() const { return m_shownRowCount; }
    const Vireo::CoordRect& GetRowFrame() const { return m_rowFrame; }
    double GetRowPitch() const { return m_rowFrame.height; }

    // Whether the active object is a field in the row at the index.
    bool RowContainsActiveObject(int64_t index) const;
    bool RowContainsActivePopover(int64_t index) const;
    bool ActiveRowStyleDefined() const;
    PortalRowView* FindRowViewByIndex(int64_t index) const;
    std::vector<PortalRowView*> GetRowViewsInViewport() const;
    void SetLastClickedRowOffset(int64_t offset) { m_lastClickedRowOffset = offset; }
    int64_t GetLastClickedRowOffset() const { return m_lastClickedRowOffset; }

    ScrollView* GetScrollView() const { return m_scroll.get(); }
    // The vertical scroll bar, when the portal shows one.
    TNScrollBar* GetScrollBar() const;
    void OnScrollBarAction(int32_t part);
    ScrollableViewStackManager& GetRowStack() { return m_rowStack; }
    Vireo::CoordPoint GetCurScrollPosition() const;
    Vireo::CoordRect CalcDocRect() const;
    // The portal's bounds inside its border, which the rows leave uncovered.
    Vireo::CoordRect GetInnerRect() const;

    // LayoutObjectView
    CSSBlockView* InstallComponentViews() override;
    bool CanCreateChildLayoutObjectViews() const override { return false; }
    void AdjustContentViewsBasedOnSelfComponent() override;
    void HandleMessage(int32_t message) override;
    using LayoutObjectView::AddedToLayoutView;
    void AddedToLayoutView(bool newObject, bool forceComponents) override;
    void OnScrollWheel(const IScrollWheelEvent* event) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    void CancelAsynchronousTasks() override { ClearRelatedSet(); }
    // The portal's title and, while a load shows its overlay, how far it
    // is; asking then has the load's end announced (notice 10).
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    std::string DebugStr() const override;

    // IScrollViewDelegate
    bool AllowInteractiveScrolling() const override;
    Vireo::CoordSize GetLineScroll() const override { return { 12, 12 }; }
    void ScrollPositionHasChanged() override;

protected:
    ~PortalLayoutObjectView() override;

private:
    void SetDocumentBounds(const Vireo::CoordRect& rect);
    void UpdateViewport();
    void UpdateScrollBar();
    // Row counts, document and rows for the current set.
    void LayOutRows();
    void OnTaskProgress(const Vireo::TaskData& data, double registeredAt);
    void RemoveProgressOverlay();
    void AnnounceLoadedIfAsked();

    Vireo::DBRowSetPtr m_relatedSet;
    std::shared_ptr<Vireo::TaskHandler> m_taskHandler;
    // Where the rows go once the set is laid out.
    std::optional<Vireo::CoordPoint> m_savedScroll;
    Vireo::RefCountedObjPtr<ProgressOverlayView> m_overlay;
    mutable bool m_notifyWhenLoaded = false;
    Vireo::RefCountedObjPtr<PortalLayoutModeSummaryView> m_summary;
    uint64_t m_relatedFor = 0;
    uint64_t m_generation = 1;
    bool m_updating = false;
    Vireo::CoordRect m_rowFrame {};
    int16_t m_rowCount = -1;
    int64_t m_relatedRowCount = -1;
    int64_t m_shownRowCount = -1;
    int64_t m_lastClickedRowOffset = 0;
    ScrollableViewStackManager m_rowStack;
    PortalRowScrollableViewStackProvider m_rowProvider;
    Vireo::RefCountedObjPtr<ScrollView> m_scroll;
    IView::ViewID m_scrollBarID = IView::kNullViewID;
};
