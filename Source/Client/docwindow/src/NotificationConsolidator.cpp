/*
 * Gathers change notices for a document window and delivers them together. Most calls only set
 * flags or mark layout objects in the layout's object store, and m_hasPending says that a pass has
 * work to do. SendPendingNotifications then turns the flags into calls on the render proxy
 * manager, the multi-row view builder and the window. A pending full update makes narrower notices
 * needless, so many methods return early. Object marks share a single pending row, which is why
 * SetMarkRow may send a pass before it takes a new one.
 */
#include "docwindow/NotificationConsolidator.h"

#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/DSDocWindow.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNFileUser.h"

namespace {

// A scroll-window command that later scroll requests keep.
constexpr int kKeptScrollCommand = 5;

// The base table and definition of the field an object shows ("occurrence::field").
bool ShownField(const Vireo::TNWindowModel& window, const Vireo::LayoutObject& object, uint64_t& table,
    Vireo::DBFieldDefinition& def)
{
    if (object.GetKind() != Vireo::LayoutObject::kField)
        return false;
    const Vireo::unistring& name = static_cast<const Vireo::FieldLayoutObject&>(object).GetFieldName();
    // "Orders::Total" splits at 6 into the occurrence "Orders" and, from 8 on, the field "Total".
    // A name without the separator is not resolved.
    const size_t sep = name.find(u"::");
    if (sep == Vireo::unistring::npos)
        return false;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(name.substr(0, sep));
    // An ID of 0 means not found and skips the lookups after it; the result is true only if the
    // definition was read too.
    table = alias ? schema.GetAliasTable(alias) : 0;
    const uint64_t field = table ? schema.FindField(table, name.substr(sep + 2)) : 0;
    return field && !schema.GetFieldDefinition(table, field, def);
}

// A calculation that is evaluated when shown, or reads other occurrences,
// may follow any record it reaches.
bool MayReadOtherRecords(const Vireo::DBFieldDefinition& def)
{
    return def.kind == Vireo::DBFieldDefinition::kCalculation
        && ((def.options & Vireo::DBFieldDefinition::kUnstored)
            || def.calculations[Vireo::DBFieldDefinition::kFormula].find(u"::") != Vireo::unistring::npos);
}

}

void NotificationConsolidator::OnAllChange()
{
    m_fullUpdate = true;
    m_hasPending = true;
}

void NotificationConsolidator::NeedsToApplyScaleFactor()
{
    m_fullUpdate = true;
    // Until HandlePendingScale has cleared this flag, SendPendingNotifications returns without
    // sending anything.
    m_applyScale = true;
    m_hasPending = true;
}

void NotificationConsolidator::NeedsToScrollActiveIntoView(bool option)
{
    m_scrollActive = true;
    // A false option sticks: after requests with true, false and true it is still false, until the
    // scroll is done or cancelled.
    if (m_scrollOption)
        m_scrollOption = option;
    // Scrolling to the active object replaces a waiting window scroll, except the kept command.
    if (m_scrollWindowCmd != kKeptScrollCommand)
        m_scrollWindowCmd = 0;
    m_hasPending = true;
}

void NotificationConsolidator::CancelNeedsToScrollActiveIntoView()
{
    m_scrollActive = false;
    m_scrollOption = true;
}

void NotificationConsolidator::NeedsToBuildMultiRowViewCurrentRow()
{
    m_buildCurrentRow = true;
    m_hasPending = true;
}

void NotificationConsolidator::NeedsToSetRowSelectionInView()
{
    m_setRowSelection = true;
    if (m_scrollWindowCmd != kKeptScrollCommand)
        m_scrollWindowCmd = 0;
    m_hasPending = true;
}

void NotificationConsolidator::NeedsToScrollWindow(int command)
{
    // The latest command wins, here even over the kept one.
    m_scrollWindowCmd = command;
    m_hasPending = true;
}

void NotificationConsolidator::NeedsToUpdateActivePopover()
{
    m_updatePopover = true;
    m_hasPending = true;
}

void NotificationConsolidator::NotifyChangeInActiveObjectModel()
{
    m_activeModelChanged = true;
    m_hasPending = true;
}

void NotificationConsolidator::OnHeaderFooterRowChange()
{
    m_headerFooter = true;
    m_hasPending = true;
}

void NotificationConsolidator::OnChartCacheFlushed()
{
    m_chartFlushed = true;
    m_hasPending = true;
}

MultiRowViewBuilder* NotificationConsolidator::GetMultiRowViewBuilder() const
{
    LayoutViewController* controller = m_window.GetLayoutViewController();
    return controller ? controller->GetMultiRowViewBuilder() : nullptr;
}

bool NotificationConsolidator::NeedsToUpdateMultiRowView(bool refresh)
{
    // Without a builder nothing is recorded, and false tells the caller so.
    if (!GetMultiRowViewBuilder())
        return false;
    m_viewportUpdate = true;
    if (refresh)
        m_multiRowRefresh = true;
    m_hasPending = true;
    return true;
}

void NotificationConsolidator::ClearPendingScroll()
{
    m_scrollActive = false;
    if (m_setRowSelection) {
        // The scroll that comes with a row selection is given up, but the current row's views
        // still have to be built.
        m_buildCurrentRow = true;
        m_setRowSelection = false;
    }
    m_scrollWindowCmd = 0;
}

void NotificationConsolidator::ClearPendingNotifications(bool keepScrolling)
{
    // With keepScrolling, a waiting scale, scroll, selection or row build survives the clearing,
    // and m_hasPending is worked out again from them at the end.
    if (!keepScrolling) {
        m_applyScale = m_scrollActive = m_buildCurrentRow = m_setRowSelection = false;
        m_scrollOption = true;
    }
    m_updatePopover = m_fullUpdate = m_refreshRelated = false;
    m_multiRowRefresh = m_headerFooter = m_chartFlushed = m_allRowsRender = false;
    m_pendingRow = m_rowToRender = m_selectionRow = kNoRow;
    m_pendingRepetition = 0;
    ClearObjectChangeFlags();
    m_activeModelChanged = false;
    m_hasPending = m_applyScale || m_scrollActive || m_setRowSelection || m_buildCurrentRow || m_multiRowRefresh;
}

void NotificationConsolidator::HandlePendingScale()
{
    if (m_applyScale)
        m_window.DoApplyScaleFactor();
    // Only the scale request ends here; the full update asked for with it waits for the next pass.
    m_applyScale = false;
}

bool NotificationConsolidator::IsFullUpdatePending() const
{
    // A layout view that needs an update counts as a full update, though no flag is set here for
    // it.
    return m_fullUpdate || m_window.GetLayoutViewNeedsUpdate();
}

bool NotificationConsolidator::IsRowVisible(uint64_t row) const
{
    // The current row counts in every view. In a multi-row view outside layout mode the row being
    // tracked does as well.
    if (row == m_window.GetCurrentRowKey())
        return true;
    if (!m_window.IsMultiRowView() || m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        return false;
    return row != kNoRow && row == m_pendingRow;
}

void NotificationConsolidator::OnDataChange(uint64_t row)
{
    if (row != kNoRow)
        OnRowDataChange(row, false, false);
    else
        OnAllChange();
}

void NotificationConsolidator::SetMarkRow(uint64_t row)
{
    if (row == kNoRow || row == m_pendingRow)
        return;
    // While a script has updating frozen, the earlier row's marks aren't sent; a full update takes
    // their place and covers both rows.
    if (m_window.IsUpdatingFrozenByScript()) {
        m_hasPending = true;
        m_fullUpdate = true;
    } else if (m_window.IsMultiRowView() && m_pendingRow != kNoRow) {
        // The earlier row's work goes out first; one row is tracked at a time.
        SendPendingNotifications(true);
    }
    // Set after the pass above, which resets the pending row to kNoRow.
    m_pendingRow = row;
}

void NotificationConsolidator::MarkFieldObjects(const Vireo::unistring& field, uint32_t flags)
{
    MarkObjectsWhere([&](const Vireo::LayoutObject& o) {
        return o.GetKind() == Vireo::LayoutObject::kField
            && static_cast<const Vireo::FieldLayoutObject&>(o).GetFieldName() == field;
    }, flags);
}

bool NotificationConsolidator::MarkObjectsWhere(const std::function<bool(const Vireo::LayoutObject&)>& test,
    uint32_t flags)
{
    if (!m_window.GetLayout())
        return false;
    auto& store = m_window.GetLayout()->GetObjectStore();
    bool marked = false;
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto& o = store.GetObjectAt(i);
        if (!test(o))
            continue;
        store.MarkChanged(o.GetKey(), flags);
        marked = true;
    }
    // If no object matches, nothing becomes pending, so a change to a field that isn't on the
    // layout causes no pass.
    if (marked)
        m_hasPending = true;
    return marked;
}

void NotificationConsolidator::OnRelatedRowDataChange(uint64_t table, uint64_t row)
{
    (void)row;
    if (IsFullUpdatePending() || !m_window.IsContentVisible()) {
        m_refreshRelated = true;
        return;
    }
    // The record may show in any row (each through its own relationship):
    // its table's fields and portals, and calculations reaching it, are
    // refreshed in all of them.
    MarkObjectsWhere([&](const Vireo::LayoutObject& o) {
        if (o.GetKind() == Vireo::LayoutObject::kPortal) {
            const uint64_t alias = static_cast<const Vireo::PortalLayoutObject&>(o).GetRelatedAlias(m_window);
            return alias && m_window.GetFileUser().GetSchema().GetAliasTable(alias) == table;
        }
        uint64_t shown = 0;
        Vireo::DBFieldDefinition def;
        return ShownField(m_window, o, shown, def) && (shown == table || MayReadOtherRecords(def));
    }, kDataChanged | kAllRows);
}

void NotificationConsolidator::OnSummaryDataChange()
{
    // The row set's summary flag is reset before the early returns, so the change counts as
    // handled even when nothing is marked.
    if (Vireo::TNRowSet* rows = m_window.GetRowSet().get())
        rows->SetSummariesChanged(false);
    if (m_window.GetUserMode() != Vireo::DataEntryView::kBrowseMode || IsFullUpdatePending()
        || !m_window.IsContentVisible())
        return;
    const uint64_t own = m_window.GetLayoutTable();
    MarkObjectsWhere([&](const Vireo::LayoutObject& o) {
        uint64_t shown = 0;
        Vireo::DBFieldDefinition def;
        // Only fields of the layout's own table are marked: its summaries, and calculations that
        // may read other records.
        if (!ShownField(m_window, o, shown, def) || shown != own)
            return false;
        return def.kind == Vireo::DBFieldDefinition::kSummary || MayReadOtherRecords(def);
    }, kDataChanged | kAllRows);
}

void NotificationConsolidator::OnFieldDataChange(const Vireo::unistring& field, int16_t repetition, uint64_t row)
{
    if (!m_window.IsContentVisible()) {
        m_refreshRelated = true;
        return;
    }
    if (!m_window.GetLayout())
        return;
    if (IsFullUpdatePending()) {
        m_refreshRelated = true;
        return;
    }
    uint32_t flags = kDataChanged;
    uint16_t r = uint16_t(repetition);
    if (r != 0) {
        // One repetition is tracked per pass. If 3 comes first, it is tracked and marked as a
        // repetition change, and so is a second 3; a 5 after it marks the whole field's data.
        // Repetition 0 stands for the field as a whole.
        if (r == m_pendingRepetition) {
            flags = kRepetitionChanged;
        } else if (m_pendingRepetition == 0) {
            m_pendingRepetition = r;
            flags = kRepetitionChanged;
        }
    }
    // Without a row the change may show anywhere, so the field is marked for all rows and the
    // tracked row stays as it is.
    if (row == kNoRow) {
        MarkFieldObjects(field, flags | kAllRows);
        return;
    }
    bool visible = IsRowVisible(row) || (m_window.IsMultiRowView() && m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode);
    if (!visible)
        return;
    // The row must be set before the objects are marked: SetMarkRow may send a pass, and that pass
    // ends by clearing all change flags.
    SetMarkRow(row);
    MarkFieldObjects(field, flags);
}

void NotificationConsolidator::OnRowDataChange(uint64_t row, bool a, bool b)
{
    if (IsFullUpdatePending() || !m_window.IsContentVisible())
        return;
    // With a single row on view, a change to that row becomes a full update and other rows are
    // ignored.
    if (!m_window.IsMultiRowView()) {
        if (IsRowVisible(row))
            OnAllChange();
        return;
    }
    // In a multi-row view the render proxies are told at once instead of at the next pass.
    if (auto* rp = m_window.GetLayoutObjectRenderProxyManager())
        rp->NotifyChangeInRowData(row, a, b);
    if (row == m_pendingRow && m_hasPending) {
        m_pendingRow = kNoRow;
        m_pendingRepetition = 0;
    }
}

void NotificationConsolidator::OnRowSelectionStateChange(uint64_t row, bool immediate)
{
    if (row == kNoRow)
        return;
    if (!immediate && IsFullUpdatePending()) {
        // Kept for the full update to report. The current row isn't stored, since that pass
        // reports it anyway.
        if (row != m_window.GetCurrentRowKey())
            m_selectionRow = row;
        return;
    }
    // The part views that show selection come with layout rendering.
}

void NotificationConsolidator::InvalRow(uint64_t row)
{
    if (m_allRowsRender || IsFullUpdatePending() || !m_window.IsContentVisible() || !IsRowVisible(row))
        return;
    if (!m_window.IsMultiRowView()) {
        m_allRowsRender = true;
        m_hasPending = true;
        return;
    }
    // One row waits at a time. After row 4, a request for row 9 sends 4 at once and leaves 9
    // waiting; repeated requests for 9 add nothing.
    if (m_rowToRender != kNoRow && m_rowToRender != row)
        if (auto* rp = m_window.GetLayoutObjectRenderProxyManager())
            rp->NotifyChangeInRowRendering(m_rowToRender);
    m_rowToRender = row;
    m_hasPending = true;
}

void NotificationConsolidator::NotifyMarkedObjects()
{
    // Reads the marks without clearing them, which is left to the end of SendPendingNotifications.
    auto* rp = m_window.GetLayoutObjectRenderProxyManager();
    if (!rp || !m_window.GetLayout())
        return;
    const auto& store = m_window.GetLayout()->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        uint32_t key = store.GetObjectAt(i).GetKey();
        uint32_t f = store.GetChangeFlags(key);
        bool changed = f & (kDataChanged | kRepetitionChanged);
        // A change goes to all rows if it was marked so, in form view, or when no row is tracked;
        // otherwise it goes to the pending row alone.
        bool allRows = (f & kAllRows)
            || (changed && (m_window.GetViewStyle() == Vireo::DataEntryView::kFormView || m_pendingRow == kNoRow));
        if (allRows) {
            rp->NotifyRefreshObject(key, 0);
            rp->NotifyChangeInLayoutObjectFieldData(key);
        } else if (changed) {
            rp->NotifyRefreshObject(key, 0, m_pendingRow);
            rp->NotifyChangeInLayoutObjectFieldData(key, m_pendingRow);
        }
    }
}

void NotificationConsolidator::ClearObjectChangeFlags()
{
    if (m_window.GetLayout())
        m_window.GetLayout()->GetObjectStore().ClearChangeFlags();
}

bool NotificationConsolidator::StillPending() const
{
    // Lists the requests that can outlive a pass. Any one of them keeps m_hasPending set.
    return m_applyScale || m_scrollActive || m_setRowSelection || m_buildCurrentRow || m_multiRowRefresh
        || m_viewportUpdate;
}

// Delivers what has gathered and returns whether work is left for another pass. Object and row
// notices go out first, then row building, then scrolling, so that the scroll meets rows that have
// had their chance to be built. With withViewport false, a viewport update stays pending.
bool NotificationConsolidator::SendPendingNotifications(bool withViewport)
{
    if (!m_hasPending && !IsFullUpdatePending())
        return false;
    // Nothing is sent or cleared until the layout view has been updated; true tells the caller
    // that work remains.
    if (m_window.GetLayoutViewNeedsUpdate())
        return true;
    if (m_applyScale)
        return false;
    auto* rp = m_window.GetLayoutObjectRenderProxyManager();
    uint64_t current = m_window.GetCurrentRowKey();
    if (m_chartFlushed) {
        m_chartFlushed = false;
        if (rp)
            rp->NotifyChartCacheFlushed();
    }
    if (m_activeModelChanged) {
        m_activeModelChanged = false;
        if (rp)
            rp->NotifyChangeInLayoutObjectModel(Vireo::LayoutObject::kNoObjectKey, current);
    }
    // Related records are refreshed by the active object; there is none yet.
    m_refreshRelated = false;
    // One notice without an object key replaces the separate row and object notices of the other
    // branch.
    if (IsFullUpdatePending()) {
        m_fullUpdate = false;
        if (rp)
            rp->NotifyChangeInLayoutObjectFieldData();
        OnRowSelectionStateChange(m_selectionRow, true);
        m_selectionRow = kNoRow;
        OnRowSelectionStateChange(current, true);
    } else {
        if (m_allRowsRender) {
            m_allRowsRender = false;
            // Rendering everything includes the single waiting row, so that request is dropped.
            m_rowToRender = kNoRow;
            if (rp)
                rp->NotifyChangeInObjectRendering();
        } else if (m_rowToRender != kNoRow) {
            if (rp)
                rp->NotifyChangeInRowRendering(m_rowToRender);
            m_rowToRender = kNoRow;
        }
        if (m_headerFooter) {
            m_headerFooter = false;
            if (rp)
                for (const char* view : { "header", "footer", "top navigation", "bottom navigation" })
                    rp->NotifyChangeInRepresentedRowForView(view);
        }
        // This has to come before the end of the pass, where the pending row and the marks it
        // reads are cleared.
        NotifyMarkedObjects();
    }
    MultiRowViewBuilder* rows = GetMultiRowViewBuilder();
    if (rows) {
        if (m_multiRowRefresh) {
            m_multiRowRefresh = false;
            rows->Refresh();
        }
        // A selection goes before a plain build. If both were asked for, the build flag stays set
        // and keeps the window pending for the next pass.
        if (m_setRowSelection) {
            m_setRowSelection = false;
            m_window.SetRowSelectionInView();
        } else if (m_buildCurrentRow) {
            m_buildCurrentRow = false;
            rows->EnsureCurrentRecordPartsViewsAreBuilt();
        }
    } else {
        // Without a builder no later pass could serve the selection, and leaving it set would keep
        // StillPending true.
        m_setRowSelection = false;
    }
    if (m_scrollActive) {
        // Cleared before the call, so that the test after it sees only a new request made while
        // scrolling.
        m_scrollActive = false;
        const bool option = m_scrollOption;
        // The option goes back to true for the next request, after this scroll's value has been
        // copied.
        m_scrollOption = true;
        if (Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject())
            active->ScrollIntoView(true, option);
        // A row not built yet is built by the next pass, which scrolls again.
        if (m_scrollActive && rows)
            m_buildCurrentRow = true;
    }
    if (rows && withViewport && m_viewportUpdate) {
        m_viewportUpdate = false;
        rows->UpdateViewport();
    }
    if (m_scrollWindowCmd != 0) {
        int cmd = m_scrollWindowCmd;
        // Cleared before the call, so that a command set while the window scrolls isn't wiped out.
        m_scrollWindowCmd = 0;
        m_window.ScrollWindow(cmd);
    }
    if (m_updatePopover && m_window.GetLayout()) {
        uint32_t popover = m_window.GetLayout()->GetObjectStore().GetActivePopover();
        if (popover != Vireo::LayoutObject::kNoObjectKey && rp)
            rp->NotifyChangeInLayoutObjectModel(popover, 0);
    }
    m_applyScale = false;
    // The pending row, its repetition and the object marks belong together and end together; marks
    // left without their row would be read as meant for all rows.
    m_pendingRow = kNoRow;
    m_pendingRepetition = 0;
    ClearObjectChangeFlags();
    m_hasPending = StillPending();
    return m_hasPending;
}
