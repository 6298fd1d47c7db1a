#include "docwindow/CVColumnHeaderCellView.h"

#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"

#include <cmath>

namespace {

const igColor kTop { 0.882f, 0.882f, 0.882f, 1 }, kBottom { 0.831f, 0.831f, 0.831f, 1 };
const igColor kSelectedTop { 0.749f, 0.749f, 0.749f, 1 }, kSelectedBottom { 0.705f, 0.705f, 0.705f, 1 };
const igColor kSeparator { 0.905f, 0.905f, 0.905f, 1 };
const igColor kFrame { 0.62f, 0.62f, 0.62f, 1 };

}

CVColumnHeaderCellView::CVColumnHeaderCellView(std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column)
    : m_column(std::move(column))
{
}

CVColumnHeaderView* CVColumnHeaderCellView::GetHeaderView() const
{
    return dynamic_cast<CVColumnHeaderView*>(GetParent());
}

TNDocWindow* CVColumnHeaderCellView::GetDocumentWindow() const
{
    CVColumnHeaderView* header = GetHeaderView();
    return header ? header->GetDocumentWindow() : nullptr;
}

Vireo::LayoutObject* CVColumnHeaderCellView::GetLayoutObject() const
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window || !window->GetLayout())
        return nullptr;
    return window->GetLayout()->GetObjectStore().GetObject(m_column->objectKey);
}

void CVColumnHeaderCellView::InitSelf()
{
    const Vireo::CoordRect& f = m_column->frame;
    const double left = std::round(f.left), top = std::round(f.top);
    SetFrame({ left, top, std::round(f.left + f.width) - left, std::round(f.top + f.height) - top });
}

bool CVColumnHeaderCellView::IsSelected() const
{
    const TNDocWindow* window = GetDocumentWindow();
    return window && GetLayoutObject() && window->IsTableColumnSelected(m_column->objectKey);
}

void CVColumnHeaderCellView::Select(bool on)
{
    TNDocWindow* window = GetDocumentWindow();
    if (!window || !GetLayoutObject())
        return;
    window->SelectTableColumn(m_column->objectKey, on);
    NeedsDisplay();
}

void CVColumnHeaderCellView::ClearSelection()
{
    if (CVColumnHeaderView* header = GetHeaderView())
        header->ClearSelection();
}

void CVColumnHeaderCellView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    Vireo::CoordRect b = GetBounds();
    b.left -= 0.5;
    const bool selected = IsSelected();
    const Vireo::CoordRect upper { b.left, b.top, b.width, b.height / 2 - b.top };
    const Vireo::CoordRect lower { b.left, upper.Bottom(), b.width, b.Bottom() - upper.Bottom() };
    g.SaveState();
    g.SetLineWidth(1);
    g.SetFillColor(selected ? kSelectedTop : kTop);
    g.FillRect(upper);
    g.SetFillColor(selected ? kSelectedBottom : kBottom);
    g.SetStrokeColor(selected ? kSelectedBottom : kBottom);
    g.FillRect(lower);
    g.StrokeRect(lower);
    if (!GetTitle().empty()) {
        // A light separator at the right edge.
        g.SetFillColor(kSeparator);
        g.FillRect({ b.Right() - 1, upper.top - 0.5, 1, upper.height });
        g.FillRect({ b.Right() - 1, lower.top - 0.5, 1, lower.height });
    }
    g.SetStrokeColor(kFrame);
    g.StrokeRect(b);
    g.RestoreState();
}
