#include "Trellis/DataEntryView.h"

namespace Vireo {

bool DataEntryView::ShouldDisplayMultiRowViewHeader() const
{
    if (!m_layout || m_viewStyle == kFormView)
        return false;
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

int DataEntryView::FindOwningViewPartType(LayoutObject::Key key) const
{
    if (!m_layout)
        return -1;
    const LayoutObject* o = m_layout->GetObjectStore().GetObject(key);
    if (!o)
        return -1;
    int i = m_layout->GetPartList().PartAt(o->GetBounds().top);
    return i < 0 ? -1 : m_layout->GetPartList().GetPart(size_t(i)).GetType();
}

}
