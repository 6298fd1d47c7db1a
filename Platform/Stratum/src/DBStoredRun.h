#pragma once

#include "Stratum/DBData.h"
#include "Stratum/DBError.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Vireo {

class DBTableProxy;

// The stored values, containers aside, of a run of records of one table
// occurrence: the records from one on in id order, read in one query.
class DBStoredRun {
public:
    using Column = std::pair<uint64_t, int16_t>; // field and repetition

    // The records from rid on, count of them at most; only the fields
    // given (ascending) when there are any.
    DBError Read(const DBTableProxy& proxy, uint64_t rid, int64_t count, const std::vector<uint64_t>& only = {});
    bool Holds(uint64_t rid) const;
    // Null when the run lacks the record or holds no such column.
    const DBData* Find(uint64_t rid, uint64_t field, int16_t repetition) const;
    // In field and repetition order.
    const std::vector<Column>& GetColumns() const { return m_columns; }
    const std::vector<uint64_t>& GetRids() const { return m_rids; }
    // The values of the record at an index of the run, in column order.
    std::vector<DBData> TakeValues(size_t index);

private:
    std::vector<Column> m_columns;
    std::vector<uint64_t> m_rids;
    // m_columns.size() values for each record.
    std::vector<DBData> m_values;
};

}
