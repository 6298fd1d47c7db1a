/*
 * Draws one column heading and manages its title, sort indicator and selection. InitView makes the
 * title view first and the sort view second, because the sort view is set up with the title's
 * bounds and measured width. Later changes arrive through UpdateName, UpdateSortView, Select and
 * SetHighlighted. The window and layout object are reached through the parent header view, so
 * while the cell has no such parent these lookups give null and the work that depends on them is
 * skipped or falls back to a default.
 */
#include "docwindow/CVColumnHeaderCellView.h"

#include "CVColumnHeaderObjectBehavior.h"
#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/ImageCacheEntry.h"
#include "text/ReferenceGraphicsContextForXText.h"
#include "text/TextView.h"
#include "text/XText.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>

namespace {

const igColor kTop { 0.882f, 0.882f, 0.882f, 1 }, kBottom { 0.831f, 0.831f, 0.831f, 1 };
const igColor kSelectedTop { 0.749f, 0.749f, 0.749f, 1 }, kSelectedBottom { 0.705f, 0.705f, 0.705f, 1 };
const igColor kHighlightedTop { 0.745f, 0.878f, 0.968f, 1 }, kHighlightedBottom { 0.58f, 0.807f, 0.956f, 1 };
const igColor kSeparator { 0.905f, 0.905f, 0.905f, 1 };
const igColor kFrame { 0.62f, 0.62f, 0.62f, 1 };
const igColor kSign { 0.4f, 0.4f, 0.4f, 1 };
const igColor kSignLight { 1, 1, 1, 1 };
const igColor kLeftStrip { 1, 1, 1, 0.15f };

// The style object's text in its normal state, in black.
Vireo::CharacterStyle TitleCharacterStyle(const Vireo::TNLayout& layout, const Vireo::LayoutObject& object)
{
    using S = Vireo::TNStyle;
    // The object's own font size comes before the theme's size for its kind. A size that is not in
    // points, or not above zero, leaves the default size of CharacterStyle; an unusable size on
    // the object is not looked up again in the theme.
    const S::Value* size = object.GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize);
    if (!size)
        size = layout.GetTheme().GetKindStyle(object.GetKind()).Get(S::kSelf, S::kNormal, S::kFontSize);
    Vireo::CharacterStyle style;
    if (size && std::holds_alternative<S::Length>(*size) && std::get<S::Length>(*size).unit == S::Length::kPoints
        && std::get<S::Length>(*size).value > 0)
        style.size = std::get<S::Length>(*size).value;
    style.color = 0x000000FF;
    return style;
}

}

CVColumnHeaderCellView::CVColumnHeaderCellView(std::unique_ptr<TableViewHeaderDesc::ColumnHeaderDesc> column,
    IPlatformControlViewFactory* factory)
    : m_column(std::move(column)), m_factory(factory)
{
}

CVColumnHeaderCellView::~CVColumnHeaderCellView()
{
    if (m_titleView)
        m_titleView->RemoveFromParent();
    if (m_sortView)
        m_sortView->RemoveFromParent();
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
    // Looked up by key on each call instead of being kept as a pointer, so callers have to check
    // for null each time.
    return window->GetLayout()->GetObjectStore().GetObject(m_column->objectKey);
}

Vireo::unistring CVColumnHeaderCellView::GetDisplayedTitle() const
{
    Vireo::unistring shown;
    // Asks the text view instead of returning m_title, because the title view may have truncated
    // the title to fit.
    if (const auto* text = m_titleView ? dynamic_cast<const TextView*>(m_titleView->GetTextView()) : nullptr)
        text->GetDisplayingText(shown);
    return shown;
}

void CVColumnHeaderCellView::InitSelf()
{
    const Vireo::CoordRect& f = m_column->frame;
    // Rounds the edges, not the width, so that neighbouring columns share an edge. A column from 0
    // to 100.4 ends at 100, and the next, 50.4 wide, runs from 100 to 151.
    const double left = std::round(f.left), top = std::round(f.top);
    SetFrame({ left, top, std::round(f.left + f.width) - left, std::round(f.top + f.height) - top });
}

Vireo::RefCountedObjPtr<CVColumnHeaderLayoutObjectView> CVColumnHeaderCellView::CreateColumnHeaderTextView()
{
    auto view = Vireo::MakeRefCounted<CVColumnHeaderLayoutObjectView>();
    view->SetControlViewFactory(m_factory);
    return view;
}

void CVColumnHeaderCellView::InitView(LayoutObjectRenderProxyManager* manager)
{
    m_title = m_column->title;
    // A field column gets a title view even with an empty title. A column with neither field nor
    // title gets none, and DrawView paints the sign for a new field there instead.
    if ((IsFieldColumn() || !m_title.empty()) && manager) {
        m_titleView = CreateColumnHeaderTextView();
        m_titleView->InitView(*this, *manager);
        AddChild(m_titleView.get());
        m_titleView->SetAutoresizingMask(5);
        m_titleView->AddedToLayoutView(false, false);
        // Must follow AddChild: the title view finds its style object through its parent cell, and
        // has no parent before that.
        SetTextContent();
    }
    if (!IsFieldColumn())
        return;
    m_sortView = Vireo::MakeRefCounted<CVColumnHeaderSortView>();
    AddChild(m_sortView.get());
    double width = 0;
    // Without a title view or its text, the sort view gets the whole cell and a title width of 0.
    Vireo::CoordRect titleBounds = GetBounds();
    if (XText* text = m_titleView ? m_titleView->GetTextObject() : nullptr) {
        titleBounds = m_titleView->GetBounds();
        const ReferenceGraphicsContextForXText reference;
        IGraphicsTextImplementation* measure = reference.GetGraphicsContext()->GetTextImplementation();
        // Measures the string the text object holds now, not m_title, since SetTextContent may
        // have cut it down to the part from the "::" on. The style at position 0 can serve for the
        // whole string because the title is set in a single style.
        const std::u16string& shown = text->GetString().str();
        if (measure && !shown.empty())
            width = measure->GraphemeWidth_ig(text->MakeUnitStyle(text->GetStyle(0)), shown.c_str(), 0,
                uint32_t(shown.size()));
    }
    m_sortView->Init(titleBounds, width);
    const TNDocWindow* window = GetDocumentWindow();
    UpdateSortView(window && window->ShowsTableViewSortIndicators());
    m_sortView->SetAutoresizingMask(5);
}

void CVColumnHeaderCellView::SetTextContent()
{
    if (!m_titleView)
        return;
    const TNDocWindow* window = GetDocumentWindow();
    const Vireo::LayoutObject* styleObject = m_titleView->GetObjectForStyle();
    // The default style has to be set before the title, because the title view applies it to the
    // whole string when the text is set. A style object is found through the window's layout, so
    // the layout is known to exist here.
    if (XText* text = m_titleView->GetTextObject(); text && IsFieldColumn() && styleObject && window)
        text->SetDefaultStyle(TitleCharacterStyle(*window->GetLayout(), *styleObject));
    if (!m_title.empty())
        m_titleView->SetTextContent(m_title);
}

void CVColumnHeaderCellView::UpdateName()
{
    // Does nothing unless the key still leads to a field object.
    if (!IsFieldColumn() || !dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject()))
        return;
    m_title = m_column->title;
    SetTextContent();
    NeedsDisplay();
}

void CVColumnHeaderCellView::UpdateSortView(bool applies)
{
    if (!m_sortView)
        return;
    const TNDocWindow* window = GetDocumentWindow();
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    // An empty name means no indicator. It results when applies is false, when the window or field
    // is missing, or when the window has no image for the field, and it hides the sort view.
    const Vireo::unistring name
        = applies && window && field ? window->GetTableViewHeaderSortImageFileName(*field) : Vireo::unistring();
    m_sortView->SetVisible(!name.empty());
    m_sortView->SetImage(name);
}

bool CVColumnHeaderCellView::IsSelected() const
{
    const TNDocWindow* window = GetDocumentWindow();
    // The window holds the selection by object key; the cell keeps no flag of its own.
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

void CVColumnHeaderCellView::SetHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    NeedsDisplay();
}

void CVColumnHeaderCellView::DrawView(IGraphics& g, const Vireo::CoordRect& dirty)
{
    const CVColumnHeaderView* header = GetHeaderView();
    const bool printing = header && header->IsPrinting();
    Vireo::CoordRect b = GetBounds();
    b.left -= 0.5;
    // Selection is left out of printed output.
    const bool selected = !printing && IsSelected();
    // The two halves meet without a gap: with a top of 0 and a height of 24, the upper one covers
    // 0 to 12 and the lower one starts at its bottom edge and ends at 24.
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
    // A titled column gets the separator, an untitled column without a field gets the sign, and an
    // untitled field column gets neither.
    if (!m_title.empty()) {
        // A light separator at the right edge.
        g.SetFillColor(kSeparator);
        g.FillRect({ b.Right() - 1, upper.top - 0.5, 1, upper.height });
        g.FillRect({ b.Right() - 1, lower.top - 0.5, 1, lower.height });
    } else if (!IsFieldColumn()) {
        DrawCreateNewFieldSign(g, b, upper, lower);
    }
    g.SetStrokeColor(kFrame);
    if (printing && dirty.left == 0) {
        // The left border of the first column on a page.
        g.SetLineWidth(2);
        g.StrokeLine({ dirty.left, dirty.top }, { dirty.left, dirty.Bottom() });
    }
    // Resets the width of 2 that the printing branch may have set, before the frame is stroked
    // over the fills.
    g.SetLineWidth(1);
    g.StrokeRect(b);
    g.RestoreState();
}

void CVColumnHeaderCellView::DrawCreateNewFieldSign(IGraphics& g, const Vireo::CoordRect& b,
    const Vireo::CoordRect& upper, const Vireo::CoordRect& lower) const
{
    // Painted over the normal fill and under the bars, so the sign stays visible on the highlight.
    if (m_highlighted) {
        g.SetFillColor(kHighlightedTop);
        g.FillRect(upper);
        g.SetFillColor(kHighlightedBottom);
        g.FillRect({ lower.left, lower.top - 0.5, lower.width, lower.height });
    }
    const double cx = b.left + b.width / 2, cy = b.top + b.height / 2;
    // The shorter side sets the size and leaves 5 units free at each end: a cell of 100 by 24
    // gives an arm of 7, and so a horizontal bar 14 wide.
    const double arm = std::min(b.width, b.height) / 2 - 5;
    // Bars are painted in this order, so the dark upright covers the light edge of the horizontal
    // bar where they cross. With an arm of 7 the dark upright runs from 8.4 above the centre to
    // about 5.8 below it, and the light piece continues for another 2.8.
    const struct {
        Vireo::CoordRect rect;
        const igColor& color;
    } bars[] = {
        { { cx - arm, cy - 1.2, 2 * arm, 1.2 }, kSign },
        { { cx - arm, cy, 2 * arm, 1.2 }, kSignLight },
        { { cx - 0.6, cy - 1.2 * arm, 1.2, arm / 1.2 + 1.2 * arm }, kSign },
        { { cx - 0.6, cy + arm / 1.2, 1.2, arm / 2.5 }, kSignLight },
        { { upper.left, upper.top, 1, upper.height }, kLeftStrip },
    };
    for (const auto& bar : bars) {
        g.SetFillColor(bar.color);
        g.FillRect(bar.rect);
    }
}

std::string CVColumnHeaderCellView::GetImageCacheKey() const
{
    // The key changes with the selection, so a selected cell does not reuse the image of an
    // unselected one.
    return IsSelected() ? "CVColumnHeaderCellView_1" : "CVColumnHeaderCellView_0";
}

std::unique_ptr<ImageCacheEntry> CVColumnHeaderCellView::CreateImageCacheForView()
{
    const TNDocWindow* window = GetDocumentWindow();
    // A missing window or a scale of zero or less counts as a scale of 1.
    const float scale = window && window->GetDataEntryScaleFactor() > 0 ? float(window->GetDataEntryScaleFactor()) : 1;
    return std::make_unique<ImageCacheEntry>(*this, 0, 2, 0, 2, scale, kCenterVertical, true);
}
