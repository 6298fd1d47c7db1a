/*
 * Tells the windows of a file that records of a table were made or deleted. Windows in Find mode
 * are passed over, and those on another table only get a notice of the change. Other windows on
 * the same table also have their row set and cursor brought up to date; the window it came from
 * only refreshes its summaries and data.
 */
#include "Trellis/RecordNotices.h"

#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace Vireo {

void NotifyRecordsMadeOrDeleted(TNWindowModel& from, uint64_t table, const std::vector<uint64_t>& rids, bool deleted,
    const std::function<int64_t&(TNWindowModel&)>& cursor)
{
    if (!table || rids.empty())
        return;
    from.GetFileUser().ForEachWindowDo([&](TNWindowModel& w) {
        if (w.GetUserMode() == DataEntryView::kFindMode)
            return;
        if (w.GetLayoutTable() != table) {
            w.NotifyRecordChange(table, rids.size() == 1 ? rids.front() : 0);
            return;
        }
        TNRowSet* rows = w.GetRowSet().get();
        if (!rows)
            return;
        if (&w != &from) {
            const uint64_t current = w.GetCurrentRecordID();
            if (auto* found = dynamic_cast<TNEngineRowSet*>(rows); found && deleted)
                for (uint64_t rid : rids)
                    if (found->IndexOf(rid) >= 0)
                        (void)found->Omit(rid);
            const int64_t count = rows->GetRowCount();
            const int64_t kept = current ? rows->IndexOf(current) : -1;
            w.OnRowCountChange();
            if (!deleted) {
                // A window that showed no record shows the new one.
                if (!current && count > 0)
                    (void)w.GotoRecord(0);
            } else if (cursor) {
                int64_t& at = cursor(w);
                // The cursor follows the record that was current. If that is gone it keeps its
                // place within the rows left: 5 with 4 rows becomes 3.
                at = kept >= 0 ? kept : count == 0 ? -1 : std::clamp<int64_t>(at, 0, count - 1);
                if (kept < 0)
                    w.OnRowSelectionChange();
            }
        }
        rows->SetSummariesChanged(true);
        w.NotifyDataChange(0);
    });
}

}
