#include "Trellis/DataViewTraversal.h"

#include "Stratum/DBData.h"
#include "Stratum/DBRowSet.h"

namespace Vireo {

DataViewTraversal::DataViewTraversal(DBRowSet& rows, std::vector<uint64_t> fields)
    : m_rows(&rows), m_fields(std::move(fields))
{
}

int64_t DataViewTraversal::GetRecordCount() const { return m_rows->GetRowCount(); }

bool DataViewTraversal::Next(std::vector<DBData>& values, Error& error)
{
    values.clear();
    DBRowKey rid;
    if (!m_rows->GetRowAt(m_index, rid))
        return false;
    ++m_index;
    for (uint64_t f : m_fields) {
        DBData v;
        if (DBError e = m_rows->GetProxy().GetField(rid.Value(), f, 1, v)) {
            error = e;
            return false;
        }
        values.push_back(std::move(v));
    }
    return true;
}

}
