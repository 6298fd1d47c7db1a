#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

class DBData;
class DBRowSet;

// Walks the records of a set in its order, giving the values of a list of
// fields.
class DataViewTraversal {
public:
    DataViewTraversal(DBRowSet& rows, std::vector<uint64_t> fields);
    int64_t GetRecordCount() const;
    // The next record's values; false after the last record.
    bool Next(std::vector<DBData>& values, Error& error);
    int64_t GetPosition() const { return m_index; }

private:
    DBRowSet* m_rows;
    std::vector<uint64_t> m_fields;
    int64_t m_index = 0;
};

}
