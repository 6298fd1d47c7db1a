#pragma once

#include "docwindow/CVColumnHeaderCellView.h"
#include "docwindow/NovaColumnHeaderPopupView.h"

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
    // The window allows presses and no script is paused.
    bool AllowMouseDown() const;
    // The column's menu at a point of the cell; clearFirst selects only this column.
    void ShowContextMenu(const Vireo::CoordPoint& point, bool clearFirst);
    // The base contents, then the menu icon of a field or titled column.
    void InitView(LayoutObjectRenderProxyManager* manager) override;
    // The create-new-field header was pressed last; its drags do nothing.
    bool IsMouseDownOnCreateNewFieldHeader() const;
    void HeaderCellPressed();
    // The title is entered for typing, where the table view allows it.
    void EnterActiveTextView();
    NovaColumnHeaderPopupView* GetMenuIcon() const { return m_menuIcon.get(); }

    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return true; }
    CursorType GetDefaultCursor() const override { return m_cursor; }
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseMove(const IMouseMoveEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;

    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnEndMouseTracking() override;
    std::string DebugStr() const override { return "NovaColumnHeaderCellView"; }

protected:
    Vireo::RefCountedObjPtr<CVColumnHeaderLayoutObjectView> CreateColumnHeaderTextView() override;

private:
    // The icon shows where the pointer is not on the border.
    void ShowMenuIconFor(const Vireo::CoordPoint& point);

    Vireo::RefCountedObjPtr<NovaColumnHeaderPopupView> m_menuIcon;
    bool m_menuOpen = false;
    CursorType m_cursor = kCursorDefault;
};
