#include "docwindow/NovaColumnHeaderView.h"

#include "dialogs/TNError.h"
#include "docwindow/NovaColumnHeaderCellView.h"
#include "docwindow/TNDocWindow.h"

#include <algorithm>
#include <cmath>

Vireo::RefCountedObjPtr<CVColumnHeaderCellView> NovaColumnHeaderView::CreateColumnHeaderCellView(
    std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column)
{
    return Vireo::MakeRefCounted<NovaColumnHeaderCellView>(std::move(column), GetControlViewFactory());
}

void NovaColumnHeaderView::CreateGuideView(const NovaColumnHeaderCellView& cell)
{
    if (m_guide)
        return;
    MoveGuide(cell.GetFrame().Right());
}

void NovaColumnHeaderView::MoveGuide(double x)
{
    m_guide = x;
    NeedsDisplay();
}

void NovaColumnHeaderView::RemoveGuideView()
{
    m_guide.reset();
    m_dragMode = kNoDrag;
    NeedsDisplay();
}

std::vector<CVColumnHeaderCellView*> NovaColumnHeaderView::GetMoveTargets() const
{
    std::vector<CVColumnHeaderCellView*> cells = GetCells();
    TNDocWindow* window = GetDocumentWindow();
    if (!cells.empty() && window && window->TableViewShouldShowCreateNewFieldColumn())
        cells.pop_back();
    return cells;
}

void NovaColumnHeaderView::SelectHeaders(NovaColumnHeaderCellView& cell)
{
    const std::vector<CVColumnHeaderCellView*> cells = GetCells();
    const auto at = std::find(cells.begin(), cells.end(), &cell);
    if (at == cells.end())
        return;
    const int32_t index = int32_t(at - cells.begin());
    if (GetAnchorColumn() < 0)
        SetAnchorColumn(index);
    const int32_t anchor = GetAnchorColumn();
    for (int32_t i = std::min(anchor, index); i <= std::max(anchor, index) && i < int32_t(cells.size()); ++i)
        cells[size_t(i)]->Select(true);
}

void NovaColumnHeaderView::ReorderChildWindows(const Vireo::CoordPoint& point)
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window)
        return;
    const int x = int(point.x);
    for (CVColumnHeaderCellView* cell : GetMoveTargets()) {
        const Vireo::CoordRect f = cell->GetFrame();
        const int left = int(f.left), right = int(f.Right());
        if (x < left || x > right)
            continue;
        const Vireo::LayoutObject::Key key = cell->GetColumn().objectKey;
        if (key == Vireo::LayoutObject::kNoObjectKey)
            return;
        // The cells go with the rebuild below.
        const bool before = (left + right) / 2 >= x;
        if (window->ReorderTableColumns(key, before))
            CreateHeaderViews();
        return;
    }
}

void NovaColumnHeaderView::CreateNewField()
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window)
        return;
    ClearSelection();
    if (sCreateNewField)
        TNError::HandleError(sCreateNewField(*window));
}

void NovaColumnHeaderView::OnMouseUp(const IMouseButtonUpEvent*)
{
    RemoveGuideView();
}

