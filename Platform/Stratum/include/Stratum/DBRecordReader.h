#pragma once

#include "Stratum/DBError.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {

class DBData;
class DBTableProxy;

namespace sql {
class Stmt;
}

// Reads the first repetition of several fields of one record at a time,
// the stored ones through one prepared statement kept for every record;
// containers and fields without a column are read one by one.
class DBRecordReader {
public:
    DBRecordReader(const DBTableProxy& proxy, std::vector<uint64_t> fields);
    ~DBRecordReader();
    DBRecordReader(const DBRecordReader&) = delete;
    DBRecordReader& operator=(const DBRecordReader&) = delete;

    // The values in the fields' order; the errors of DBTableProxy::GetField.
    DBError Read(uint64_t rid, std::vector<DBData>& values);

private:
    const DBTableProxy* m_proxy;
    std::vector<uint64_t> m_fields;
    // The result column of each field, or -1 for one read alone.
    std::vector<int> m_columns;
    std::vector<DBDataType> m_types;
    std::unique_ptr<sql::Stmt> m_statement;
};

}
