/*
 * Holds the state the header cells share during a press or drag, and applies selection ranges,
 * column moves and new fields across them. The guide has two parts: a position in header
 * coordinates, which the cells read, and an optional line drawn in the top-most view. Moves end in
 * a rebuild of the cells, after which the title of a newly made field is entered if the window's
 * active header info asks for it.
 */
#include "docwindow/NovaColumnHeaderView.h"

#include "dialogs/TNError.h"
#include "docwindow/ActiveColumnHeaderInfo.h"
#include "NovaColumnHeaderLayoutObjectView.h"
#include "docwindow/NovaColumnHeaderCellView.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/GuideView.h"

#include <algorithm>
#include <cmath>

Vireo::RefCountedObjPtr<CVColumnHeaderCellView> NovaColumnHeaderView::CreateColumnHeaderCellView(
    std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column)
{
    return Vireo::MakeRefCounted<NovaColumnHeaderCellView>(std::move(column), GetControlViewFactory());
}

NovaColumnHeaderView::~NovaColumnHeaderView()
{
    // The guide line is a child of the top-most view, not of this header, so it has to be taken
    // out explicitly. It also has this header as its delegate.
    if (m_guideView)
        m_guideView->RemoveFromParent();
}

void NovaColumnHeaderView::CreateGuideView(const NovaColumnHeaderCellView& cell)
{
    // A set position means that a guide is in use, even if no line could be drawn. This lets both
    // the press and the drag begin call the method.
    if (m_guide)
        return;
    // From the cell's top down over the rows, in the top-most view.
    if (IView* top = GetTopMostView(); top && top != this) {
        const Vireo::CoordRect inTop = cell.ConvertRectToView(cell.GetBounds(), top);
        const TNDocWindow* window = GetDocumentWindow();
        const float scale = window && window->GetScaleSetting() > 0 ? window->GetScaleSetting() : 1;
        m_guideView = Vireo::MakeRefCounted<GuideView>();
        // Height runs from the cell's top to the bottom of the top view, and is held at 0 if the
        // cell lies below it.
        m_guideView->Init(inTop.Right(), std::max(0.0, top->GetBounds().Bottom() - inTop.top), scale,
            GuideView::kVertical, inTop.top);
        m_guideView->SetGuideColor(GuideView::kGuideColorLocal);
        m_guideView->SetDelegate(this);
        top->AddChild(m_guideView.get());
    }
    MoveGuide(cell.GetFrame().Right());
}

// Takes x in header coordinates and stores it as given; only the drawn line needs the conversion
// to its parent's coordinates.
void NovaColumnHeaderView::MoveGuide(double x)
{
    m_guide = x;
    if (IView* top = m_guideView ? m_guideView->GetParent() : nullptr)
        m_guideView->SetPosition(ConvertPointToView({ x, 0 }, top).x);
}

// Ends the drag as well: position and mode are reset along with the line, so callers that need
// them must read them first. A second call changes nothing.
void NovaColumnHeaderView::RemoveGuideView()
{
    m_guide.reset();
    m_dragMode = kNoDrag;
    if (m_guideView)
        m_guideView->RemoveFromParent();
    m_guideView = nullptr;
}

std::vector<CVColumnHeaderCellView*> NovaColumnHeaderView::GetMoveTargets() const
{
    std::vector<CVColumnHeaderCellView*> cells = GetCells();
    TNDocWindow* window = GetDocumentWindow();
    // The last cell is then the one for creating a field, which is no place to move a column to.
    if (!cells.empty() && window && window->TableViewShouldShowCreateNewFieldColumn())
        cells.pop_back();
    return cells;
}

// Adds every cell between the anchor and this one to the selection, without deselecting others.
// With the anchor at 4, a click on 2 selects 2, 3 and 4. The anchor stays, except that a negative
// one is first set to this cell.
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
    // The size test covers an anchor beyond the last cell, as the number of cells can change in a
    // rebuild.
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
        // Both edges count, so a shared edge goes to the first cell that matches. With cells 0 to
        // 100 and 100 to 180, x = 100 matches the first; its middle, 50, is less than 100, so
        // before is false. At x = 0 before is true.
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

void NovaColumnHeaderView::EnterColumnHeader(int32_t index)
{
    const std::vector<CVColumnHeaderCellView*> cells = GetCells();
    if (index < 0 || size_t(index) >= cells.size())
        return;
    if (auto* cell = dynamic_cast<NovaColumnHeaderCellView*>(cells[size_t(index)]))
        cell->EnterActiveTextView();
}

// The base class must rebuild first, because the search that follows goes through the new cells.
void NovaColumnHeaderView::CreateHeaderViews()
{
    CVColumnHeaderView::CreateHeaderViews();
    EnterNewFieldColumn();
}

void NovaColumnHeaderView::EnterNewFieldColumn()
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window || !window->GetActiveColumnHeaderInfo().ShouldEnterNewField())
        return;
    const Vireo::DBFieldSpec wanted = window->GetActiveColumnHeaderInfo().GetFieldSpec();
    // Finds the column by its field rather than by index. If no title matches, nothing is entered.
    for (CVColumnHeaderCellView* cell : GetCells()) {
        auto* title = dynamic_cast<NovaColumnHeaderLayoutObjectView*>(cell->GetTitleView());
        Vireo::DBFieldSpec spec;
        if (title && title->GetFieldSpec(spec) && spec == wanted) {
            title->EnterActiveText(nullptr);
            return;
        }
    }
}

void NovaColumnHeaderView::CreateNewField()
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window)
        return;
    ClearSelection();
    // The creation hook is optional; without it the press only clears the selection.
    if (sCreateNewField)
        TNError::HandleError(sCreateNewField(*window));
}

void NovaColumnHeaderView::OnMouseUp(const IMouseButtonUpEvent*)
{
    RemoveGuideView();
}

