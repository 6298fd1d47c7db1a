#pragma once

#include "layoutmode/IMajorColumnHandleDelegate.h"
#include "layoutmode/IPartElementDelegate.h"
#include "layoutmode/PART.h"

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"

#include <map>
#include <optional>
#include <vector>

class LayoutBadgeView;
class MajorColumnHandle;
class PageBreakView;
class PartLabel;
class PartLine;
class SelectionViewManager;
class TNDocWindow;

// The part lines and labels of a window in layout mode: it places them,
// keeps the selected part, and turns a finished drag of a line or label
// into a resize, a removal or a reorder of the part, one undo step each.
class PartManager : public IPartElementDelegate, public IMajorColumnHandleDelegate {
public:
    static constexpr double kMinMoveDist = 8;
    // The application cursor over a label's resize band.
    static constexpr unsigned char kResizeCursor = 8;
    static constexpr double kDragSlopDist = 25;
    static constexpr double kLineThickness = 4;

    PartManager(TNDocWindow& window, SelectionViewManager& selection);
    ~PartManager() override;
    PartManager(const PartManager&) = delete;
    PartManager& operator=(const PartManager&) = delete;

    // Lines go into the layout view; labels into a layer beside the
    // document view that also covers the label column.
    void InstallPartLines(IView& layer);
    // The part lines stretch across a layout width changed in place.
    void ResizePartLines(double width);
    // Empties the lists of part lines and page breaks.
    void UnInstallPartLines();
    // With the window's page breaks shown: a mark at every page body of
    // the parts that run over pages, and one at the page's right edge
    // unless the window shows the page itself.
    void InstallPageBreaks(IView& layer);
    std::vector<PageBreakView*> GetPageBreaks() const;
    // The layout's own badge, while the layout has one, at the bottom-right
    // corner of the visible layout area; a height or width of 0 stands for
    // the layout's.
    void InstallLayoutBadges(IView& layer);
    void UpdateLayoutBadges(double height, double width);
    void UnInstallLayoutBadges();
    LayoutBadgeView* GetLayoutBadgeView() const { return m_badgeView.get(); }
    void InstallPartLabels();
    void UnInstallPartLabels();
    // Outside layout mode no label shows.
    void RemoveLabelLayer();
    // The label layer follows the document view's scale and offset.
    void UpdateLabelLayer();
    void ForgetLabelRects() { m_labelRects.clear(); }
    void RecalcPartLabels();
    static void RecalcPartLabels(TNDocWindow& window);
    // In layout-view coordinates.
    Vireo::CoordRect CalcPartLabelRect(int16_t index, bool vertical, bool transformed) const;
    Vireo::CoordRect GetPartLabelRect(int16_t index) const;
    bool LabelsAreVertical() const;
    PartLabel* GetSelectedPartLabel() const;
    std::vector<PartLabel*> GetPartLabels() const;
    std::vector<PartLine*> GetPartLines() const;
    IView* GetLabelLayer() const { return m_labelLayer.get(); }

    // The band of print columns over the body (or, with kDownFirst, over
    // the parts from the leading grand summary to the trailing
    // grand summary), when the layout prints in columns.
    void ReInstallPrintColumns(IView& layer);
    Vireo::CoordRect CalcMajorColumnRect() const;
    // The first column as a drag by dx would leave it.
    const Vireo::CoordRect& GetColumnFeedback() const { return m_columnFeedback; }
    void UpdateColumnFeedback(double dx);

    static void ClearPartSelection(TNDocWindow& window);
    void SelectPart(int16_t index, bool isLabel);
    static std::optional<Vireo::LayoutPart> GetPart(TNDocWindow& window, Vireo::LayoutPart::PartType type);
    static void UpdatePartSizeInfo(TNDocWindow& window, int16_t index);
    // Runs the part definition dialog over part (a copy, or a new part);
    // true on OK. Takes its own undo step unless one is taken already;
    // a cancelled dialog leaves none.
    static bool ShowPartOptionDialog(TNDocWindow& window, TPartMode mode, Vireo::LayoutPart& part, int16_t index, bool clear);

    // The drag in progress: the part's rectangle as it would be, the
    // limits, and what letting go would do.
    const Vireo::CoordRect& GetFeedback() const { return m_feedback; }
    const Vireo::CoordRect& GetDragLimit() const { return m_dragLimit; }
    void CalcDragLimits(int16_t index, bool reorder);
    Vireo::CoordRect UpdateFeedback(int16_t index, Vireo::CoordPoint& delta);
    void ClearFeedback();
    // Shows drag feedback in the selection layer (zero rectangles clear it).
    void DrawFrames(const Vireo::CoordRect& first, const Vireo::CoordRect& second, uint32_t edges);
    static constexpr uint32_t kAllEdges = 15;
    std::optional<TPartAction> GetMoveAction(int16_t& newIndex);
    bool GetDragReorder(int16_t& offset, double y);

    // IPartElementDelegate
    bool ShouldIgnoreMouseEvents() override;
    bool CanModifyLayout() override;
    void OptionChanged(PartElementView& view, bool option) override;
    void ContextClickedOnPartLabel(PartLabel& label, const Vireo::CoordPoint& screen) override;
    void DoubleClickedOnPartLabel(PartLabel& label) override;
    void WillDragPartElement(PartElementView& view) override;
    void WillDragPartElement(PartElementView& view, const Vireo::CoordPoint& point, bool reorder, bool option) override;
    void DraggingPartElement(PartElementView& view, const Vireo::CoordPoint& point) override;
    void DidDraggedPartElement(PartElementView& view, const Vireo::CoordPoint& point) override;
    void AutoScroll(PartElementView& view, const Vireo::CoordPoint& screen) override;
    void MouseEnterPartElementResizeArea(PartElementView& view) override;
    void MouseLeavePartElementResizeArea(PartElementView& view) override;
    void SelectPart(PartElementView& view) override;
    void TogglePartLabel() override;
    void TransformPartLabel(PartLabel& label, bool transform) override;
    TNDocWindow& GetDocWindow() override { return m_window; }
    // IMajorColumnHandleDelegate
    void AutoScroll(MajorColumnHandle& handle, const Vireo::CoordPoint& screen) override;
    void WillDragMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point) override;
    void DraggingMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point) override;
    void DidDragMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point) override;

private:
    Vireo::CoordPoint ToLayout(const PartElementView& view, const Vireo::CoordPoint& point) const;
    Vireo::CoordPoint HandleToLayout(const MajorColumnHandle& handle, const Vireo::CoordPoint& point) const;
    void SuspendSnapshotFlag();
    void RestoreSnapshotFlag();
    void ResetDrag();
    void ShowToolTip(const Vireo::CoordRect& rect);
    IView* DocumentView() const;

    TNDocWindow& m_window;
    SelectionViewManager& m_selection;
    std::map<int16_t, Vireo::RefCountedObjPtr<PartLabel>> m_labels;
    std::vector<IView::weak_ptr<PartLine>> m_lines;
    std::vector<IView::weak_ptr<PageBreakView>> m_pageBreaks;
    Vireo::RefCountedObjPtr<IView> m_labelLayer;
    Vireo::RefCountedObjPtr<LayoutBadgeView> m_badgeView;
    std::map<int16_t, Vireo::CoordRect> m_labelRects;
    float m_partLabelWidth;

    Vireo::CoordPoint m_anchor;
    Vireo::CoordPoint m_current;
    int16_t m_dragIndex = -1;
    bool m_reorder = false, m_option = false, m_moved = false, m_snapshot = false;
    bool m_lastPart = false;
    Vireo::CoordRect m_dragLimit, m_accept, m_feedback;
    double m_minOffset = 0, m_pairHeight = 0;
    std::optional<bool> m_suspended;
    Vireo::CoordPoint m_columnAnchor;
    bool m_columnMoved = false;
    Vireo::CoordRect m_columnFeedback;
};
