/*
 * Builds one header cell per column from the window's table description and keeps the cells
 * painted and their sort marks current. CreateHeaderViews starts from nothing at each call, while
 * the sort, refresh and selection methods work on the cells they find among the children. No
 * second list of cells is kept, so there is none to fall out of step. The window may be absent,
 * and the methods check for that.
 */
#include "docwindow/CVColumnHeaderView.h"

#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/TNControlViewFactory.h"
#include "docwindow/CVColumnHeaderCellView.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Trellis/LayoutPart.h"

CVColumnHeaderView::CVColumnHeaderView() : m_factory(GetPlatformControlViewFactory()) {}

// A manager set on this view wins over the window's; the result is null when there is neither, so
// callers must test it.
LayoutObjectRenderProxyManager* CVColumnHeaderView::GetRenderProxyManager() const
{
    if (m_manager || !m_window)
        return m_manager;
    return m_window->GetLayoutObjectRenderProxyManager();
}

bool CVColumnHeaderView::IsPrinting() const
{
    const LayoutObjectRenderProxyManager* manager = GetRenderProxyManager();
    return manager && manager->IsForPrinting();
}

// Old cells go before the checks, so a window without a layout or body part leaves the header
// empty rather than stale. Cell pointers obtained earlier from GetCells must not be used after
// this call.
void CVColumnHeaderView::CreateHeaderViews()
{
    RemoveAllChildren();
    m_anchor = -1;
    if (!m_window || !m_window->GetLayout() || m_window->GetLayout()->GetPartList().FindPart(Vireo::LayoutPart::kBody) < 0)
        return;
    TableViewHeaderDesc desc;
    m_window->GetTableViewHeaderDesc(desc);
    for (size_t j = 0; j < desc.GetCount(); ++j) {
        Vireo::RefCountedObjPtr<CVColumnHeaderCellView> cell = CreateColumnHeaderCellView(desc.TakeColumnHeaderDesc(j));
        cell->InitSelf();
        AddChild(cell.get());
        cell->InitView(GetRenderProxyManager());
    }
    NeedsDisplay();
}

Vireo::RefCountedObjPtr<CVColumnHeaderCellView> CVColumnHeaderView::CreateColumnHeaderCellView(
    std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column)
{
    return Vireo::MakeRefCounted<CVColumnHeaderCellView>(std::move(column), m_factory);
}

void CVColumnHeaderView::UpdateHeaderSortViews()
{
    if (!m_window)
        return;
    const bool applies = m_window->ShowsTableViewSortIndicators();
    for (CVColumnHeaderCellView* cell : GetCells())
        cell->UpdateSortView(applies);
}

// The pointers are borrowed from the child list, in child order; children of other types are
// skipped.
std::vector<CVColumnHeaderCellView*> CVColumnHeaderView::GetCells() const
{
    std::vector<CVColumnHeaderCellView*> cells;
    for (const auto& child : GetChildren())
        if (auto* cell = dynamic_cast<CVColumnHeaderCellView*>(child.get()))
            cells.push_back(cell);
    return cells;
}

void CVColumnHeaderView::ClearSelection()
{
    if (m_window)
        m_window->ClearTableColumnSelection();
    RefreshHeaderViews();
}

void CVColumnHeaderView::RefreshHeaderViews()
{
    NeedsDisplay();
    for (CVColumnHeaderCellView* cell : GetCells())
        cell->NeedsDisplay();
}

void CVColumnHeaderView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    // A view rendered for printing gets neither the background nor the line along its bottom edge.
    if (IsPrinting())
        return;
    const Vireo::CoordRect b = GetBounds();
    g.SaveState();
    const Vireo::TNStyle::Color c
        = m_window ? m_window->GetTableViewBackgroundColor() : Vireo::TNStyle::Color { 1, 1, 1, 1 };
    g.SetFillColor({ c.red, c.green, c.blue, c.alpha });
    g.FillRect(b);
    g.SetStrokeColor(igColor::kBlack);
    g.SetLineWidth(1);
    g.StrokeLine({ b.left, b.Bottom() }, { b.Right(), b.Bottom() });
    g.RestoreState();
}
