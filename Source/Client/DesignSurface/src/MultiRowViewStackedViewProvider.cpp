/*
 * Answers a stack manager's questions about the bands of a list or table, and makes and fills
 * their views. A lookup moves the iterator to a band, and SetViewInfo then describes the band it
 * stands on. The iterator is shared by the lookups and the bounds calculations, so no method can
 * count on where an earlier one left it. Views are made for a type key without a record; SetupView
 * gives them one.
 */
#include "DesignSurface/MultiRowViewStackedViewProvider.h"

#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "MultiRowViewPartViewInstanceInfo.h"
#include "MultiRowViewPartViewTypeKey.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/StackedScrollableViewInfo.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNWindowModel.h"

namespace {

// The cast is unchecked and relies on being handed the kind of instance that SetViewInfo creates.
const MultiRowViewPartViewInstanceInfo& Instance(const IStackedScrollableViewInstanceInfo& i)
{
    return static_cast<const MultiRowViewPartViewInstanceInfo&>(i);
}

const MultiRowViewPartViewTypeKey& TypeKey(const IStackedScrollableViewTypeKey& k)
{
    return static_cast<const MultiRowViewPartViewTypeKey&>(k);
}

}

MultiRowViewStackedViewProvider::MultiRowViewStackedViewProvider(Vireo::TNWindowModel& window,
    LayoutViewBuilder& builder)
    : m_window(window), m_builder(builder), m_iter(window)
{
}

double MultiRowViewStackedViewProvider::LayoutWidth() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? double(m_window.GetShownLayoutWidth()) : 0;
}

// The iterator must already stand on the wanted band. The y offset is filled in only when y is
// given: a band starting at 200 looked up with 230 gets -30.
void MultiRowViewStackedViewProvider::SetViewInfo(StackedScrollableViewInfo& info, const double* y)
{
    const int16_t part = int16_t(m_iter.GetPartIndex());
    const int64_t row = m_iter.GetRow();
    // Rows count from 0 in the iterator and from 1 here, which leaves 0 for bands outside the
    // body.
    const int64_t rowOffset = row >= 0 ? row + 1 : 0;
    const auto& rows = m_window.GetRowSet();
    const bool empty = m_iter.IsEmptyRow();
    // A request is known by its number.
    const bool find = m_window.GetUserMode() == Vireo::DataEntryView::kFindMode;
    // Stays 0 when the band shows no record. Find mode uses the offset from 1, so the first
    // request does not collide with that 0.
    uint64_t rowKey = 0;
    if (empty)
        rowKey = MultiRowViewPartViewInstanceInfo::kEndRowKey;
    else if (row >= 0)
        rowKey = find ? uint64_t(rowOffset) : rows ? rows->GetRowAt(row) : 0;
    // In a part with alternate rows the even offsets are styled: row 0 has offset 1 and is plain,
    // row 1 has offset 2 and is alternate. The empty row stays plain.
    bool alt = false;
    if (const auto& layout = m_window.GetLayout(); layout && part >= 0 && !empty)
        alt = (layout->GetPartList().GetPart(size_t(part)).GetFlags() & Vireo::LayoutPart::kAlternateRows) != 0
            && rowOffset % 2 == 0 && rowOffset > 0;
    const MultiRowViewPartViewTypeKey key(part, empty, alt);
    const MultiRowViewPartViewInstanceInfo instance(m_iter.GetAbsolute(), rowOffset, rowKey, part);
    info.SetTypeKey(&key);
    info.SetInstanceInfo(&instance);
    info.SetSize({ LayoutWidth(), double(m_iter.GetPartHeight()) });
    if (y)
        info.SetYPosOffset(double(m_iter.GetTop()) - *y);
}

// Steps by band index and not by row, so it also crosses bands that show no record. On false, out
// is left untouched.
bool MultiRowViewStackedViewProvider::GetViewAfter(StackedScrollableViewInfo& out,
    const IStackedScrollableViewInstanceInfo& current)
{
    if (!m_iter.SetAbsolute(Instance(current).GetAbsolute() + 1))
        return false;
    SetViewInfo(out, nullptr);
    return true;
}

bool MultiRowViewStackedViewProvider::GetViewBefore(StackedScrollableViewInfo& out,
    const IStackedScrollableViewInstanceInfo& current)
{
    if (!m_iter.SetAbsolute(Instance(current).GetAbsolute() - 1))
        return false;
    SetViewInfo(out, nullptr);
    return true;
}

// The cast cuts toward zero, so -0.5 is looked up as 0.
bool MultiRowViewStackedViewProvider::GetViewAt(StackedScrollableViewInfo& out, const double& y)
{
    // Above the document the first band stands in.
    if (!m_iter.SetPosition(int64_t(y)) && !(y < 0 && m_iter.SetAbsolute(0)))
        return false;
    SetViewInfo(out, &y);
    return true;
}

// The key holds no record, so the view is built without one. The part index is added first because
// the height and the part views depend on it.
IViewReference MultiRowViewStackedViewProvider::CreateView(const IStackedScrollableViewTypeKey& key)
{
    const auto& k = TypeKey(key);
    auto view = Vireo::MakeRefCounted<PartsView>(m_window, m_builder.GetRenderProxyManager(), true);
    view->Init(m_builder.GetLayoutView());
    view->AddPartIndex(k.GetPartIndex());
    view->SetFrame({ 0, 0, LayoutWidth(), view->GetTotalHeight(false, false) });
    view->InstallPartViewsIfNeeded();
    m_builder.CreateViewsForObjectList(*view, k.IsEmptyRow());
    return view;
}

// The empty row stands for no record and is left as it was built.
void MultiRowViewStackedViewProvider::SetupView(IView* view, const IStackedScrollableViewTypeKey& key,
    const IStackedScrollableViewInstanceInfo& instance, bool sizeChanged)
{
    auto* parts = dynamic_cast<PartsView*>(view);
    if (!parts || TypeKey(key).IsEmptyRow())
        return;
    const auto& i = Instance(instance);
    // The row is set before the notices go out, so whoever handles them finds the new record in
    // the view.
    parts->SetRow({ i.GetRowKey(), i.GetRowOffset() });
    LayoutObjectRenderProxyManager& manager = m_builder.GetRenderProxyManager();
    manager.NotifyChangeInRepresentedRowForView(view);
    // The first notice is sent once for each view; a change of size matters only for views that
    // have already had it.
    if (!parts->GetDescendantsAnnounced()) {
        manager.NotifyDecendentsOfInitialAdditionToLayout(view);
        parts->SetDescendantsAnnounced(true);
    } else if (sizeChanged) {
        manager.NotifyChangeInDescendentBoundsForView(view);
    }
}

// The row is set on each refresh, but the notice goes out only for the current record, and only
// while no object is active.
void MultiRowViewStackedViewProvider::RefreshView(IView* view, const IStackedScrollableViewTypeKey& key,
    const IStackedScrollableViewInstanceInfo& instance)
{
    auto* parts = dynamic_cast<PartsView*>(view);
    if (!parts || TypeKey(key).IsEmptyRow())
        return;
    const auto& i = Instance(instance);
    parts->SetRow({ i.GetRowKey(), i.GetRowOffset() });
    // The row being edited keeps what the edit shows.
    if (i.GetRowKey() != 0 && i.GetRowKey() == m_window.GetCurrentRowKey()
        && !m_window.GetDataEntryModel().GetActiveObject())
        m_builder.GetRenderProxyManager().NotifyChangeInRepresentedRowForView(view);
}

// A view is kept only when it shows the current record and an object is active or a popover is
// open; retiring it then would take away the view being worked in. A key of 0 names no record, so
// its view can go.
bool MultiRowViewStackedViewProvider::ShouldRetireView(const IStackedScrollableViewInstanceInfo& instance)
{
    const auto& i = Instance(instance);
    if (i.GetRowKey() == 0 || i.GetRowKey() != m_window.GetCurrentRowKey())
        return true;
    const auto& layout = m_window.GetLayout();
    const bool popover = layout && layout->GetObjectStore().GetActivePopover() != Vireo::LayoutObject::kNoObjectKey;
    return !m_window.GetDataEntryModel().GetActiveObject() && !popover;
}

// A height of -1 means "not known"; GetDocumentBounds works it out again on its next call. A
// height of 0 is a valid cached result.
void MultiRowViewStackedViewProvider::Reset()
{
    m_iter.Reset();
    m_documentHeight = -1;
}

Vireo::CoordRect MultiRowViewStackedViewProvider::GetDocumentBounds()
{
    if (m_documentHeight < 0)
        m_documentHeight = double(m_iter.GetDocumentHeight());
    return { 0, 0, LayoutWidth(), m_documentHeight };
}

// Gives an empty rectangle when there is no current row or its body part cannot be found.
Vireo::CoordRect MultiRowViewStackedViewProvider::GetCurrentRecordBodyPartBounds()
{
    const int64_t row = m_window.GetCursor();
    if (row < 0 || !m_iter.SkipToBodyPartOfRow(row))
        return {};
    return { 0, double(m_iter.GetTop()), LayoutWidth(), double(m_iter.GetPartHeight()) };
}

Vireo::CoordRect MultiRowViewStackedViewProvider::CalcCurrentRecordBounds()
{
    // The current row with a row's margin above and below.
    const int64_t row = m_window.GetCursor();
    if (row < 0 || !m_iter.SkipToBodyPartOfRow(row))
        return {};
    // Both edges are taken before the iterator moves on to the neighbours. With rows 40 high and
    // the current one at 400, they start as 400 and 440 and widen to 360 and 480, a height of 120.
    // A neighbour that is not found, as at the end of the list, leaves its edge unchanged.
    double top = double(m_iter.GetTop());
    double bottom = top + m_iter.GetPartHeight();
    if (m_iter.SkipToBodyPartOfRow(row - 1))
        top = double(m_iter.GetTop());
    if (m_iter.SkipToBodyPartOfRow(row + 1))
        bottom = double(m_iter.GetTop() + m_iter.GetPartHeight());
    return { 0, top, LayoutWidth(), bottom - top };
}
