/*
 * Keeps the column headers of a table view attached to the auxiliary ruler area and sized to the
 * layout. The column controller is created on first use and kept; hiding the headers detaches its
 * view but leaves the controller alive. A request to rebuild sets a flag that is honoured when the
 * headers are next displayed, and each pass then ends by recomputing the frames.
 */
#include "docwindow/TableHeaderViewController.h"

#include "docwindow/CVAuxRulerView.h"
#include "docwindow/CVContentView.h"
#include "docwindow/ColumnHeaderViewController.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/TNDocWindow.h"

#include <algorithm>

TableHeaderViewController::TableHeaderViewController(TNDocWindowProxy& window) : HeaderViewController(window) {}

TableHeaderViewController::~TableHeaderViewController() = default;

ColumnHeaderViewController* TableHeaderViewController::GetColumnHeaderViewController()
{
    TNDocWindow* window = GetDocWindow();
    // Without a window nothing is created, but a controller made earlier is still returned.
    if (!m_columns && window)
        m_columns = std::make_unique<ColumnHeaderViewController>(*window);
    return m_columns.get();
}

bool TableHeaderViewController::HasColumnHeaders() const
{
    // Reads m_columns directly, so asking the question does not create the controller.
    CVAuxRulerView* area = GetAuxRulerView();
    return m_columns && area && m_columns->GetView() && m_columns->GetView()->GetParent() == area;
}

bool TableHeaderViewController::ShouldDisplay() const
{
    const TNDocWindow* window = GetDocWindow();
    return window && window->ShouldDisplayTableViewColumnHeaders();
}

double TableHeaderViewController::AreaHeight(const TNDocWindow& window, double) const
{
    return window.GetTableViewTableHeaderHeight();
}

void TableHeaderViewController::SynchronizeToView(IView* documentView)
{
    HeaderViewController::SynchronizeToView(documentView);
    UpdateColumnHeaderViewBounds();
}

void TableHeaderViewController::RebuildPartsView()
{
    // The flag outlives this call: if the headers are hidden now, the cells are rebuilt on the
    // first update that shows them.
    m_rebuildCells = true;
    UpdateColumnHeaders();
}

void TableHeaderViewController::UpdateColumnHeaders()
{
    ColumnHeaderViewController* columns = GetColumnHeaderViewController();
    if (!columns)
        return;
    if (!ShouldDisplay()) {
        if (IView* view = columns->GetView())
            view->RemoveFromParent();
        return;
    }
    // The flag is cleared only once a header view existed to do the work.
    if (NovaColumnHeaderView* header = columns->GetHeaderView(); header && m_rebuildCells) {
        header->CreateHeaderViews();
        m_rebuildCells = false;
    }
    SetupColumnHeaderView();
}

void TableHeaderViewController::SetupColumnHeaderView()
{
    IView* view = m_columns ? m_columns->GetView() : nullptr;
    CVAuxRulerView* area = GetAuxRulerView();
    // A view that already has a parent is left where it is, so repeated updates do not add it
    // twice.
    if (view && area && !view->GetParent())
        area->AddChild(view);
    UpdateColumnHeaderViewBounds();
}

void TableHeaderViewController::UpdateColumnHeaderViewBounds()
{
    TNDocWindow* window = GetDocWindow();
    CVAuxRulerView* area = GetAuxRulerView();
    IView* view = m_columns ? m_columns->GetView() : nullptr;
    NovaColumnHeaderView* header = m_columns ? m_columns->GetHeaderView() : nullptr;
    if (!window || !area || !view || !window->GetLayout())
        return;
    const double h = window->GetTableViewTableHeaderHeight();
    // The strip covers at least the whole area, even when the layout is narrower.
    const double w = std::max(double(window->GetShownLayoutWidth()), area->GetBounds().width);
    // Aligned with the bottom of the area: an area 60 high with headers 20 high puts the top at
    // 40.
    const Vireo::CoordRect frame { 0, area->GetBounds().height - h, w, h };
    view->SetFrame(frame);
    if (header)
        header->SetFrame({ 0, 0, w, h });
}
