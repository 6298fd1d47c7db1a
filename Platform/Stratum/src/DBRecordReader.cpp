/*
 * Reads a fixed list of fields from one record after another. The constructor puts the plainly
 * stored fields into one prepared SELECT, and Read fetches the remaining ones singly through the
 * proxy, which must outlive the reader.
 */
#include "Stratum/DBRecordReader.h"

#include "Stratum/DBData.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include "Sql.h"

#include <string>

namespace Vireo {

DBRecordReader::DBRecordReader(const DBTableProxy& proxy, std::vector<uint64_t> fields)
    : m_proxy(&proxy), m_fields(std::move(fields)), m_columns(m_fields.size(), -1), m_types(m_fields.size())
{
    std::string columns;
    int next = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        DBFieldDefinition def;
        // Unknown, unstored and container fields keep column -1 and go through GetField. A stored,
        // a calculated unstored and another stored field give the columns 0, -1 and 1.
        if (proxy.GetFieldDefinition(m_fields[i], def) || !def.IsStored() || def.dataType == DBDataType::kContainer)
            continue;
        m_types[i] = def.dataType;
        m_columns[i] = next++;
        columns += (columns.empty() ? "" : ", ") + sql::Ident(DBSchema::ColumnName(m_fields[i], 1));
    }
    if (columns.empty())
        return;
    m_statement = std::make_unique<sql::Stmt>(proxy.GetFileUser().GetFile().Handle(),
        "SELECT " + columns + " FROM " + sql::Ident(DBSchema::TableName(proxy.GetTable())) + " WHERE rid = ?");
}

DBRecordReader::~DBRecordReader() = default;

// The results stand in the order of the requested fields, whichever way each was read.
DBError DBRecordReader::Read(uint64_t rid, std::vector<DBData>& values)
{
    values.assign(m_fields.size(), DBData());
    if (m_statement) {
        m_statement->reset();
        m_statement->bind(1, int64_t(rid));
        int rc = m_statement->step();
        // The low byte holds SQLite's primary code, so extended forms of busy also count: 517 &
        // 0xFF is 5, SQLITE_BUSY.
        if (rc != SQLITE_ROW)
            return rc == SQLITE_DONE ? DBError(DBErr::kRecordMissing)
                : DBError((rc & 0xFF) == SQLITE_BUSY ? DBErr::kInUse : DBErr::kDiskIO);
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_columns[i] >= 0)
                values[i] = DBTableProxy::ColumnValue(*m_statement, m_columns[i], m_types[i]);
        // Done with the row: the statement holds no read open between records.
        m_statement->reset();
    }
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_columns[i] < 0)
            if (DBError e = m_proxy->GetField(rid, m_fields[i], 1, values[i]))
                return e;
    return {};
}

}
