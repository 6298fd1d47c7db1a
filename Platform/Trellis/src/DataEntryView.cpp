/*
 * Answers what a view shows of its layout: which headers, footers and navigation parts appear, how
 * high the parts are, how wide the layout is and which objects are visible. The answers depend on
 * the view style and on whether the view shows table rows, in which case row height and columns
 * come from TableLayoutBuilder. Without a layout, the part checks are false and the sizes are 0.
 */
#include "Trellis/DataEntryView.h"

#include "Trellis/TableLayoutBuilder.h"

#include <algorithm>

namespace Vireo {

bool DataEntryView::ShouldDisplayMultiRowViewHeader() const
{
    if (!m_layout || m_viewStyle == kFormView)
        return false;
    // Table view has a header even when the layout has neither kind of header part.
    return m_layout->GetPartList().FindPart(LayoutPart::kHeader) >= 0
        || m_layout->GetPartList().FindPart(LayoutPart::kTitleHeader) >= 0 || m_viewStyle == kTableView;
}

bool DataEntryView::ShouldDisplayMultiRowViewFooter() const
{
    if (!m_layout || m_viewStyle == kFormView)
        return false;
    return m_layout->GetPartList().FindPart(LayoutPart::kFooter) >= 0;
}

bool DataEntryView::ShouldDisplayMultiRowViewTopNavigation() const
{
    return m_layout && m_layout->GetPartList().FindPart(LayoutPart::kTopNavigation) >= 0;
}

bool DataEntryView::ShouldDisplayMultiRowViewBottomNavigation() const
{
    return m_layout && m_layout->GetPartList().FindPart(LayoutPart::kBottomNavigation) >= 0;
}

// Differs from GetPrintedPartHeight only for header and title header parts, which take no height
// in a table layout.
int DataEntryView::GetShownPartHeight(size_t part) const
{
    if (!m_layout || part >= m_layout->GetPartList().Count())
        return 0;
    const LayoutPart::PartType type = m_layout->GetPartList().GetPart(part).GetType();
    // The column headers take the header's place.
    if ((type == LayoutPart::kHeader || type == LayoutPart::kTitleHeader) && ShowsTableLayout())
        return 0;
    return GetPrintedPartHeight(part);
}

int DataEntryView::GetPrintedPartHeight(size_t part) const
{
    if (!m_layout || part >= m_layout->GetPartList().Count())
        return 0;
    const LayoutPart& p = m_layout->GetPartList().GetPart(part);
    // Only the body changes height in table rows; other parts keep the height stored in the
    // layout.
    if (!ShowsTableRows() || p.GetType() != LayoutPart::kBody)
        return p.GetHeight();
    return TableLayoutBuilder::GetTableLayout(*m_layout).rowHeight;
}

int DataEntryView::GetShownLayoutWidth() const
{
    if (!m_layout)
        return 0;
    int width = m_layout->GetLayoutWidth();
    // Columns can reach past the layout's own edge: with a layout 600 wide and a column ending at
    // 750, the result is 750.
    if (ShowsTableRows())
        for (const auto& column : TableLayoutBuilder::GetTableLayout(*m_layout).columns)
            width = std::max<int>(width, column.cell.right);
    return width;
}

bool DataEntryView::ShowsObjectInView(const LayoutObject& object) const
{
    if (!m_layout || !ShowsTableRows())
        return true;
    const LayoutPartList& parts = m_layout->GetPartList();
    const int part = parts.PartAt(object.GetBounds().top);
    // An object whose top edge lies in no part cannot be replaced by a header or a column, so it
    // counts as shown.
    if (part < 0)
        return true;
    const LayoutPart::PartType type = parts.GetPart(size_t(part)).GetType();
    // The column headers take the header's place.
    if (type == LayoutPart::kHeader || type == LayoutPart::kTitleHeader)
        return false;
    if (type != LayoutPart::kBody)
        return true;
    XRect cell;
    // A body object shows only if it has a column; the cell rectangle is not needed here.
    return TableLayoutBuilder::GetColumnCell(*m_layout, object.GetKey(), cell);
}

int DataEntryView::FindOwningViewPartType(LayoutObject::Key key) const
{
    if (!m_layout)
        return -1;
    const LayoutObject* o = m_layout->GetObjectStore().GetObject(key);
    if (!o)
        return -1;
    // The top edge alone decides, so an object reaching into the next part belongs to the part it
    // starts in.
    int i = m_layout->GetPartList().PartAt(o->GetBounds().top);
    return i < 0 ? -1 : m_layout->GetPartList().GetPart(size_t(i)).GetType();
}

}
