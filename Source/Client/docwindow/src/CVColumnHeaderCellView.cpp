#include "docwindow/CVColumnHeaderCellView.h"

#include "DesignSurface/LayoutView.h"
#include "docwindow/CVColumnHeaderSortView.h"
#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "text/ReferenceGraphicsContextForXText.h"
#include "text/XGraphicsTextStyle.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>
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

void CVColumnHeaderCellView::InitView()
{
    if (!IsFieldColumn())
        return;
    m_sortView = Vireo::MakeRefCounted<CVColumnHeaderSortView>();
    AddChild(m_sortView.get());
    double width = 0;
    const ReferenceGraphicsContextForXText reference;
    if (IGraphicsTextImplementation* text = reference.GetGraphicsContext()->GetTextImplementation()) {
        const std::u16string& title = GetTitle().str();
        width = text->GraphemeWidth_ig(*TitleStyle(), title.c_str(), 0, uint32_t(title.size()));
    }
    m_sortView->Init(GetBounds(), width);
    m_sortView->SetAutoresizingMask(5);
    const TNDocWindow* window = GetDocumentWindow();
    UpdateSortView(window && window->ShowsTableViewSortIndicators());
}

void CVColumnHeaderCellView::UpdateSortView(bool applies)
{
    if (!m_sortView)
        return;
    const TNDocWindow* window = GetDocumentWindow();
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    const Vireo::unistring name
        = applies && window && field ? window->GetTableViewHeaderSortImageFileName(*field) : Vireo::unistring();
    m_sortView->SetVisible(!name.empty());
    m_sortView->SetImage(name);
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
    DrawTitle(g);
}

std::unique_ptr<IGraphicsTextStyle> CVColumnHeaderCellView::TitleStyle() const
{
    TNDocWindow* window = GetDocumentWindow();
    DocViewController* doc = window ? window->GetDocViewController() : nullptr;
    NovaLayoutViewController* controller = doc ? doc->GetLayoutViewController() : nullptr;
    const LayoutView* layoutView = controller ? controller->GetView() : nullptr;
    const IGraphicsTextStyle* plain = layoutView ? layoutView->GetPlainTextStyle() : nullptr;
    std::unique_ptr<IGraphicsTextStyle> style
        = plain ? plain->Clone() : std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false);
    style->SetColor(igColor::kBlack);
    return style;
}

void CVColumnHeaderCellView::DrawTitle(IGraphics& g) const
{
    IGraphicsTextImplementation* text = g.GetTextImplementation();
    const std::u16string& title = GetTitle().str();
    if (!text || title.empty())
        return;
    const std::unique_ptr<IGraphicsTextStyle> style = TitleStyle();
    float ascent = 0, descent = 0, leading = 0;
    text->GetFontMetrics_ig(*style, ascent, descent, leading);
    const double width = text->GraphemeWidth_ig(*style, title.c_str(), 0, uint32_t(title.size()));
    // Centred, one unit in from either side; a title too wide starts at the left.
    Vireo::CoordRect r = GetBounds();
    r.left += 1;
    r.width -= 2;
    const double x = r.left + std::max(0.0, (r.width - width) / 2);
    const double baseline = std::round(r.top + (r.height - double(ascent + descent)) / 2 + ascent);
    g.SaveState();
    g.ClipToRect(r);
    text->RenderText_ig(*style, { std::round(x), baseline }, title.c_str(), 0, uint32_t(title.size()));
    g.RestoreState();
}
