#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Vireo {

class TNWindowModel;

// Records of `table` were made (deleted false) or deleted in `from`. Every
// window on the table counts them again: a deleted record leaves its found
// set, and its current record stays current where it is still there; a
// new record joins only a set of all records, which reads the table (a
// found set is what its find gave). The summaries over the set are stale.
// Windows on other tables refresh what they show of the records through
// relationships: portals, related fields and calculations. `cursor`
// reaches a window's current index, which a deletion moves.
void NotifyRecordsMadeOrDeleted(TNWindowModel& from, uint64_t table, const std::vector<uint64_t>& rids, bool deleted,
    const std::function<int64_t&(TNWindowModel&)>& cursor = {});

}
