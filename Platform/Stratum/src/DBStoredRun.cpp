/*
 * Reads a run of records in one query and answers lookups from memory. Read fills three vectors:
 * the columns, the record ids and the values, laid out record by record in column order. The
 * lookups use binary search, so they rest on the ascending order in which Read fills ids and
 * columns.
 */
#include "DBStoredRun.h"

#include "Sql.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Vireo {

// The record at rid need not exist, as the run then starts at the next one; callers ask Holds.
DBError DBStoredRun::Read(const DBTableProxy& proxy, uint64_t rid, int64_t count, const std::vector<uint64_t>& only)
{
    m_columns.clear();
    m_rids.clear();
    m_values.clear();
    std::vector<DBDataType> types;
    std::string list = "rid";
    // Fields come in ascending order from a map, which keeps m_columns sorted for Find.
    for (const auto& [field, def] : proxy.Fields()) {
        if (!def.IsStored() || def.dataType == DBDataType::kContainer || !proxy.ReadsWithRecord(field)
            || (!only.empty() && !std::binary_search(only.begin(), only.end(), field)))
            continue;
        for (int16_t rep = 1; rep <= def.repetitions; ++rep) {
            m_columns.emplace_back(field, rep);
            types.push_back(def.dataType);
            list += ", " + sql::Ident(DBSchema::ColumnName(field, rep));
        }
    }
    sql::Stmt st(proxy.GetFileUser().GetFile().Statements(),
        sql::Cat("SELECT ", list, " FROM ", sql::Ident(DBSchema::TableName(proxy.GetTable())),
            " WHERE rid >= ?1 ORDER BY rid LIMIT ?2"));
    st.bind(1, int64_t(rid)).bind(2, std::max<int64_t>(count, 1));
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        m_rids.push_back(uint64_t(st.i64(0)));
        // Column 0 of the query is the id, so values start at 1.
        for (size_t i = 0; i < types.size(); ++i)
            m_values.push_back(DBTableProxy::ColumnValue(st, int(i + 1), types[i]));
    }
    if (rc == SQLITE_DONE)
        return {};
    // A read that broke off leaves no partial run.
    m_rids.clear();
    m_values.clear();
    return DBError((rc & 0xFF) == SQLITE_BUSY ? DBErr::kInUse : DBErr::kDiskIO);
}

bool DBStoredRun::Holds(uint64_t rid) const { return std::binary_search(m_rids.begin(), m_rids.end(), rid); }

const DBData* DBStoredRun::Find(uint64_t rid, uint64_t field, int16_t repetition) const
{
    const auto row = std::lower_bound(m_rids.begin(), m_rids.end(), rid);
    if (row == m_rids.end() || *row != rid)
        return nullptr;
    const Column key(field, repetition);
    const auto column = std::lower_bound(m_columns.begin(), m_columns.end(), key);
    if (column == m_columns.end() || *column != key)
        return nullptr;
    // With 3 columns, the second column of the third record is at 2 * 3 + 1 = 7.
    return &m_values[size_t(row - m_rids.begin()) * m_columns.size() + size_t(column - m_columns.begin())];
}

// Moves the values out, so afterwards Find no longer has them for this record.
std::vector<DBData> DBStoredRun::TakeValues(size_t index)
{
    const auto first = m_values.begin() + std::ptrdiff_t(index * m_columns.size());
    return { std::make_move_iterator(first), std::make_move_iterator(first + std::ptrdiff_t(m_columns.size())) };
}

}
