#pragma once

#include "docwindow/CVColumnHeaderView.h"
#include "DesignSurface/GuideView.h"
#include "DesignSurface/IGuideViewDelegate.h"
#include "Plinth/Error.h"

#include <optional>

class NovaColumnHeaderCellView;

// The desktop header row: columns are selected by clicks, resized by
// dragging a border and moved by dragging a header, with a vertical guide
// at the place the drag would leave the border or put the columns.
class NovaColumnHeaderView : public CVColumnHeaderView, public IGuideViewDelegate {
public:
    ~NovaColumnHeaderView() override;

    enum DragMode : int32_t { kNoDrag = 0, kResizing = 1, kMoving = 2 };

    int32_t GetDragMode() const { return m_dragMode; }
    void SetDragMode(int32_t mode) { m_dragMode = mode; }
    // The guide's x in header coordinates while one is shown.
    std::optional<double> GetGuidePosition() const { return m_guide; }
    // The line drawn over the header and the rows, in the top-most view.
    GuideView* GetGuideView() const { return m_guideView.get(); }
    void CreateGuideView(const NovaColumnHeaderCellView& cell);
    void MoveGuide(double x);
    void RemoveGuideView();
    // Selects every column from the anchor to the cell's.
    void SelectHeaders(NovaColumnHeaderCellView& cell);
    // Moves the selected columns next to the column under the point
    // (header coordinates); nothing outside every column.
    void ReorderChildWindows(const Vireo::CoordPoint& point);
    // The cells a move may target.
    std::vector<CVColumnHeaderCellView*> GetMoveTargets() const;

    // The last press was on the create-new-field header; drags do nothing then.
    bool IsPressedCreateNewField() const { return m_pressedCreateNewField; }
    void SetPressedCreateNewField(bool on) { m_pressedCreateNewField = on; }
    // Clears the selection and has the table view make a field and its column.
    void CreateNewField();
    // The title of the column at the index is entered for typing.
    void EnterColumnHeader(int32_t index);
    // The column of a field just made from the header is entered, also
    // after each rebuild.
    void EnterNewFieldColumn();
    void CreateHeaderViews() override;
    using CreateNewFieldHandler = Vireo::Error (*)(TNDocWindow&);
    static void SetCreateNewFieldHandler(CreateNewFieldHandler handler) { sCreateNewField = handler; }

    void OnMouseUp(const IMouseButtonUpEvent* event) override;

    // The guide only shows where a drag is; it takes no mouse of its own.
    bool ShouldIgnoreMouseEvents() override { return true; }
    bool AllowGuideModification() override { return true; }
    void OnContextMenu(const Vireo::CoordPoint&) override {}
    Vireo::Coord MinimalPosition(const GuideView&) override { return 0; }
    Vireo::Coord MaximalPosition(const GuideView&) override { return 32000; }
    void SelectedGuide(GuideView&) override {}
    void SelectedGuidePositionChanging(const Vireo::CoordPoint&) override {}
    void SelectedGuidePositionChanged(const Vireo::CoordPoint&) override {}
    void AutoScrollGuide(GuideView&, const Vireo::CoordPoint&) override {}
    void ToggleSelectedGuideGlobal() override {}
    void ToggleSelectedGuideLocked() override {}
    void RemoveSelectedGuide() override {}
    bool IsSelectedGuideGlobal() const override { return false; }
    bool IsSelectedGuideLocked() const override { return false; }
    void TakeSnapshotForUndo() override {}
    void RemoveLastSnapshot() override {}
    IView* DelegateEventView() override { return this; }
    std::string DebugStr() const override { return "NovaColumnHeaderView"; }

protected:
    Vireo::RefCountedObjPtr<CVColumnHeaderCellView> CreateColumnHeaderCellView(
        std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column) override;

private:
    static inline CreateNewFieldHandler sCreateNewField = nullptr;
    bool m_pressedCreateNewField = false;
    int32_t m_dragMode = kNoDrag;
    std::optional<double> m_guide;
    Vireo::RefCountedObjPtr<GuideView> m_guideView;
};
