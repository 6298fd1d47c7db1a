#pragma once

#include "docwindow/CVColumnHeaderCellView.h"

class NovaColumnHeaderView;

// A desktop column header: a click selects (shift a range, command or
// control toggles), a drag at the right border resizes, elsewhere moves.
class NovaColumnHeaderCellView : public CVColumnHeaderCellView {
public:
    // The least width a drag leaves a column.
    static constexpr double kMinimumWidth = 20;
    // How far either side of the right edge a press counts as on the border.
    static constexpr double kBorderSlop = 4;

    using CVColumnHeaderCellView::CVColumnHeaderCellView;

    NovaColumnHeaderView* GetNovaHeaderView() const;
    bool MouseInBorder(const Vireo::CoordPoint& p) const;

    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnEndMouseTracking() override;
    std::string DebugStr() const override { return "NovaColumnHeaderCellView"; }
};
