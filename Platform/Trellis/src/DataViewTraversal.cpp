/*
 * Walks a row set from its first row, reading the chosen fields of one record for each call of
 * Next.
 */
#include "Trellis/DataViewTraversal.h"

#include "Stratum/DBData.h"
#include "Stratum/DBRecordReader.h"
#include "Stratum/DBRowSet.h"

namespace Vireo {

DataViewTraversal::DataViewTraversal(DBRowSet& rows, std::vector<uint64_t> fields)
    : m_rows(&rows), m_reader(std::make_unique<DBRecordReader>(rows.GetProxy(), std::move(fields)))
{
}

DataViewTraversal::~DataViewTraversal() = default;

int64_t DataViewTraversal::GetRecordCount() const { return m_rows->GetRowCount(); }

bool DataViewTraversal::Next(std::vector<DBData>& values, Error& error)
{
    values.clear();
    DBRowKey rid;
    // The end of the set returns false and leaves error as it was, which tells it from a failed
    // read.
    if (!m_rows->GetRowAt(m_index, rid))
        return false;
    // Moving on before the read means that a record that fails is not read again by the next call.
    ++m_index;
    m_rid = rid.Value();
    if (DBError e = m_reader->Read(rid.Value(), values)) {
        error = e;
        return false;
    }
    return true;
}

}
