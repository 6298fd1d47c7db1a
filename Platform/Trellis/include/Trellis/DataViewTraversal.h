#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {

class DBData;
class DBRecordReader;
class DBRowSet;

// Walks the records of a set in its order, giving the values of a list of
// fields.
class DataViewTraversal {
public:
    DataViewTraversal(DBRowSet& rows, std::vector<uint64_t> fields);
    ~DataViewTraversal();
    DataViewTraversal(const DataViewTraversal&) = delete;
    DataViewTraversal& operator=(const DataViewTraversal&) = delete;
    int64_t GetRecordCount() const;
    // The next record's values; false after the last record.
    bool Next(std::vector<DBData>& values, Error& error);
    int64_t GetPosition() const { return m_index; }
    // The walk goes on from the record at index.
    void Seek(int64_t index) { m_index = index; }
    // The record that Next gave last.
    uint64_t GetRecordID() const { return m_rid; }

private:
    DBRowSet* m_rows;
    std::unique_ptr<DBRecordReader> m_reader;
    int64_t m_index = 0;
    uint64_t m_rid = 0;
};

}
