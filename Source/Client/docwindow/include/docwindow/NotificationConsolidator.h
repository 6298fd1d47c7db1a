#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <functional>

class DSDocWindow;
class MultiRowViewBuilder;
namespace Vireo {
class LayoutObject;
}

// Collects what the library's change reports mean for a window's display
// and sends it in one ordered pass. Rows are record ids; 0 is no row.
class NotificationConsolidator {
public:
    static constexpr uint64_t kNoRow = 0;
    // Change flags set on layout objects by a data change.
    static constexpr uint32_t kDataChanged = 0x40000;
    static constexpr uint32_t kRepetitionChanged = 0x80000;
    static constexpr uint32_t kAllRows = 0x100000;
    static constexpr uint32_t kChangeMask = 0x1c0000;

    explicit NotificationConsolidator(DSDocWindow& window) : m_window(window) {}
    NotificationConsolidator(const NotificationConsolidator&) = delete;
    NotificationConsolidator& operator=(const NotificationConsolidator&) = delete;

    // Requests.
    void OnAllChange();
    void SetFullUpdatePending(bool b) { m_fullUpdate = b; }
    void SetHasPendingNotifications(bool b) { m_hasPending = b; }
    void NeedsToApplyScaleFactor();
    void NeedsToScrollActiveIntoView(bool option);
    void CancelNeedsToScrollActiveIntoView();
    void NeedsToBuildMultiRowViewCurrentRow();
    void NeedsToSetRowSelectionInView();
    void NeedsToScrollWindow(int command);
    void NeedsToUpdateActivePopover();
    void NotifyChangeInActiveObjectModel();
    void OnHeaderFooterRowChange();
    void OnChartCacheFlushed();
    bool NeedsToUpdateMultiRowView(bool refresh);
    void ClearPendingScroll();
    void ClearPendingNotifications(bool keepScrolling);
    void OnLayoutViewRebuild() { ClearPendingNotifications(true); }
    void HandlePendingScale();

    // Change reports.
    void OnDataChange(uint64_t row);
    void OnFieldDataChange(const Vireo::unistring& field, int16_t repetition, uint64_t row);
    void OnRowDataChange(uint64_t row, bool a, bool b);
    // A record of another table than the layout's (base table id; row 0
    // for several) changed: what shows its fields or values made of them.
    void OnRelatedRowDataChange(uint64_t table, uint64_t row);
    // The found set's summaries changed: the objects showing them, in
    // every row and part.
    void OnSummaryDataChange();
    void OnRowSelectionStateChange(uint64_t row, bool immediate);
    void InvalRow(uint64_t row);

    // Queries.
    bool IsFullUpdatePending() const;
    bool IsMultiRowViewRefreshPending() const { return m_multiRowRefresh; }
    bool IsRowVisible(uint64_t row) const;
    bool HasPendingNotifications() const { return m_hasPending; }
    bool IsScaleFactorPending() const { return m_applyScale; }
    bool NeedsRefreshRelated() const { return m_refreshRelated; }
    uint64_t GetPendingRow() const { return m_pendingRow; }
    uint16_t GetPendingRepetition() const { return m_pendingRepetition; }
    uint64_t GetSelectionRow() const { return m_selectionRow; }
    // The scroll command waiting for the next pass, 0 for none.
    int GetPendingScrollCommand() const { return m_scrollWindowCmd; }

    // The one ordered pass; answers whether work is still pending.
    bool SendPendingNotifications(bool withViewport);

private:
    MultiRowViewBuilder* GetMultiRowViewBuilder() const;
    void NotifyMarkedObjects();
    void ClearObjectChangeFlags();
    void MarkFieldObjects(const Vireo::unistring& field, uint32_t flags);
    // Marks the objects the test picks; answers whether it marked any.
    bool MarkObjectsWhere(const std::function<bool(const Vireo::LayoutObject&)>& test, uint32_t flags);
    void SetMarkRow(uint64_t row);
    bool StillPending() const;

    DSDocWindow& m_window;
    uint64_t m_pendingRow = kNoRow;
    uint64_t m_rowToRender = kNoRow;
    uint16_t m_pendingRepetition = 1;
    uint64_t m_selectionRow = kNoRow;
    bool m_fullUpdate = false;
    bool m_viewportUpdate = false;
    bool m_multiRowRefresh = false;
    bool m_headerFooter = false;
    bool m_chartFlushed = false;
    bool m_allRowsRender = false;
    bool m_refreshRelated = false;
    bool m_hasPending = false;
    bool m_applyScale = false;
    bool m_scrollActive = false;
    bool m_buildCurrentRow = false;
    bool m_setRowSelection = false;
    bool m_scrollOption = true;
    bool m_activeModelChanged = false;
    bool m_updatePopover = false;
    int m_scrollWindowCmd = 0;
};
