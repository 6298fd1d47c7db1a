/*
 * Feeds the portal's row stack: tells it which row comes before, after or at a position, and
 * makes, binds and retires the row views. Rows are known by an index from 0 that travels in the
 * instance info, while the type key carries no index, so a view can be bound to another row
 * through Setup. Sizes and counts are read from the portal at each call.
 */
#include "DesignSurface/PortalRowScrollableViewStackProvider.h"

#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalRowView.h"
#include "PortalRowViewInstanceInfo.h"
#include "PortalRowViewTypeKey.h"
#include "DesignSurface/StackedScrollableViewInfo.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t IndexOf(const IStackedScrollableViewInstanceInfo& info)
{
    const auto* row = dynamic_cast<const PortalRowViewInstanceInfo*>(&info);
    // -2 marks info of another kind; -1 stays free for the place before the first row, from which
    // GetViewAfter gives row 0.
    return row ? row->GetRowIndex() : -2;
}

}

int64_t PortalRowScrollableViewStackProvider::GetRowLimit() const
{
    // The portal's own row count keeps the stack filled when fewer records are shown.
    return std::max<int64_t>(m_portal.GetRowCount(), m_portal.GetShownRowCount());
}

void PortalRowScrollableViewStackProvider::SetViewInfo(StackedScrollableViewInfo& info, int64_t index) const
{
    const PortalRowViewInstanceInfo instance(index);
    const PortalRowViewTypeKey key;
    info.SetInstanceInfo(&instance);
    info.SetTypeKey(&key);
    info.SetSize({ m_portal.GetRowFrame().width, m_portal.GetRowFrame().height });
    info.SetYPosOffset(0);
}

bool PortalRowScrollableViewStackProvider::GetViewAfter(StackedScrollableViewInfo& out,
    const IStackedScrollableViewInstanceInfo& current)
{
    const int64_t i = IndexOf(current);
    if (i < -1 || i + 1 >= GetRowLimit())
        return false;
    SetViewInfo(out, i + 1);
    return true;
}

bool PortalRowScrollableViewStackProvider::GetViewBefore(StackedScrollableViewInfo& out,
    const IStackedScrollableViewInstanceInfo& current)
{
    const int64_t i = IndexOf(current);
    // An index equal to the limit is accepted as the place after the last row and gives that row.
    if (i <= 0 || i > GetRowLimit())
        return false;
    SetViewInfo(out, i - 1);
    return true;
}

bool PortalRowScrollableViewStackProvider::GetViewAt(StackedScrollableViewInfo& out, const double& y)
{
    const double pitch = m_portal.GetRowPitch();
    if (pitch <= 0)
        return false;
    // Position 50 at a pitch of 20 falls in row 2, whose top is 40, so the offset below is -10; a
    // negative y counts as row 0.
    const int64_t i = int64_t(std::max(0.0, y) / pitch);
    if (i >= GetRowLimit())
        return false;
    SetViewInfo(out, i);
    // The stack places the view at y; its real top is the row's.
    out.SetYPosOffset(std::round(i * pitch - y));
    return true;
}

IViewReference PortalRowScrollableViewStackProvider::CreateView(const IStackedScrollableViewTypeKey&)
{
    return Vireo::MakeRefCounted<PortalRowView>(m_portal);
}

void PortalRowScrollableViewStackProvider::SetupView(IView* view, const IStackedScrollableViewTypeKey&,
    const IStackedScrollableViewInstanceInfo& instance, bool)
{
    if (auto* row = dynamic_cast<PortalRowView*>(view))
        row->Setup(IndexOf(instance));
}

void PortalRowScrollableViewStackProvider::RefreshView(IView* view, const IStackedScrollableViewTypeKey&,
    const IStackedScrollableViewInstanceInfo& instance)
{
    // A row kept in place is bound again once the related set has changed.
    if (auto* row = dynamic_cast<PortalRowView*>(view); row && row->GetGeneration() != m_portal.GetGeneration())
        row->Setup(IndexOf(instance));
}

bool PortalRowScrollableViewStackProvider::ShouldRetireView(const IStackedScrollableViewInstanceInfo& instance)
{
    const int64_t i = IndexOf(instance);
    // A row with the active object or popover keeps its view, so that what the user is working in
    // isn't taken away by scrolling.
    return !m_portal.RowContainsActiveObject(i) && !m_portal.RowContainsActivePopover(i);
}
