#include "Stratum/DBCursor.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBSchema.h"

#include "Sql.h"

#include <algorithm>

namespace Vireo {

DBCursor::DBCursor(DBRowSetPtr rows) : m_rows(std::move(rows))
{
    Load(0);
}

bool DBCursor::Load(int64_t index)
{
    if (index < 0) {
        return false;
    }
    if (m_page.empty() || index < m_pageStart || index >= m_pageStart + int64_t(m_page.size())) {
        std::vector<uint64_t> page;
        if (m_rows->GetRows(index, kPrefetch, page) || page.empty())
            return false;
        m_page = std::move(page);
        m_pageStart = index;
        m_values.clear();
        m_stamp = -1;
    }
    m_index = index;
    m_rid = m_page[size_t(index - m_pageStart)];
    return true;
}

bool DBCursor::SetRowOffset(int64_t offset) { return Load(offset - 1); }

bool DBCursor::Set(const DBRowKey& rid)
{
    int64_t i = m_rows->IndexOf(rid.GetSerialKeyValue());
    return i >= 0 && Load(i);
}

bool DBCursor::Next() { return Load(m_index + 1); }
bool DBCursor::Prev() { return Load(m_index - 1); }

namespace {

// Changes when this connection or another one writes the file.
int64_t ChangeStamp(sqlite3* db)
{
    unsigned int version = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (int64_t(version) << 32) ^ sqlite3_total_changes64(db);
}

}

bool DBCursor::CachedValue(uint64_t field, int16_t repetition, DBData& out) const
{
    DBTableProxy& proxy = GetProxy();
    sqlite3* db = proxy.GetFileUser().GetFile().Handle();
    int64_t stamp = ChangeStamp(db);
    if (m_stamp != stamp) {
        m_values.clear();
        m_columns.clear();
        std::string cols;
        for (const auto& [f, def] : proxy.Fields()) {
            if (!def.IsStored() || def.dataType == DBDataType::kContainer)
                continue;
            for (int16_t r = 1; r <= def.repetitions; ++r) {
                m_columns.emplace_back(f, r);
                cols += ", " + sql::Ident(DBSchema::ColumnName(f, r));
            }
        }
        // A page of records in id order reads as one range of the table.
        bool ascending = std::is_sorted(m_page.begin(), m_page.end());
        bool dense = ascending && !m_page.empty() && m_page.back() - m_page.front() < 4 * m_page.size();
        std::string q = sql::Cat("SELECT rid", cols, " FROM ", sql::Ident(DBSchema::TableName(proxy.GetTable())));
        if (dense) {
            q += " WHERE rid BETWEEN ?1 AND ?2";
        } else {
            q += " WHERE rid IN (";
            for (size_t i = 0; i < m_page.size(); ++i)
                q += i ? ",?" : "?";
            q += ")";
        }
        sql::Stmt st(proxy.GetFileUser().GetFile().Statements(), q);
        if (dense) {
            st.bind(1, int64_t(m_page.front())).bind(2, int64_t(m_page.back()));
        } else {
            for (size_t i = 0; i < m_page.size(); ++i)
                st.bind(int(i + 1), int64_t(m_page[i]));
        }
        while (st.step() == SQLITE_ROW) {
            std::vector<DBData> row;
            row.reserve(m_columns.size());
            for (size_t c = 0; c < m_columns.size(); ++c)
                row.push_back(DBTableProxy::ColumnValue(st.raw(), int(c + 1), proxy.Fields().at(m_columns[c].first).dataType));
            m_values.emplace(uint64_t(st.i64(0)), std::move(row));
        }
        m_stamp = stamp;
    }
    auto row = m_values.find(m_rid);
    if (row == m_values.end())
        return false;
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c] == std::make_pair(field, repetition)) {
            out = row->second[c];
            return true;
        }
    return false;
}

DBError DBCursor::GetField(uint64_t field, int16_t repetition, DBData& out) const
{
    if (!IsValid())
        return DBError(DBErr::kRecordMissing);
    if (CachedValue(field, repetition, out))
        return {};
    return GetProxy().GetField(m_rid, field, repetition, out);
}

DBRecordCursor::~DBRecordCursor() { Abort(); }

DBError DBRecordCursor::Open()
{
    if (m_open)
        return {};
    if (!IsValid())
        return DBError(DBErr::kRecordMissing);
    DBTableProxy& p = GetProxy();
    if (DBError e = DBLockMgr::sLockMgr.Lock(p.GetFileUser(), p.GetTable(), GetRowID()))
        return e;
    m_open = true;
    m_openRid = GetRowID();
    return {};
}

DBError DBRecordCursor::SetField(uint64_t field, int16_t repetition, const DBData& value)
{
    if (!m_open)
        if (DBError e = Open())
            return e;
    DBFieldDefinition def;
    if (DBError e = GetProxy().GetFieldDefinition(field, def))
        return e;
    if (repetition < 1 || repetition > def.repetitions)
        return DBFieldError::Make(DBErr::kFieldMissing, DBFieldError { GetProxy().GetTable(), field, repetition });
    m_pending[{ field, repetition }] = value;
    return {};
}

DBError DBRecordCursor::GetField(uint64_t field, int16_t repetition, DBData& out) const
{
    auto it = m_pending.find({ field, repetition });
    if (m_open && it != m_pending.end()) {
        DBFieldDefinition def;
        if (DBError e = GetProxy().GetFieldDefinition(field, def))
            return e;
        out = it->second.ConvertTo(def.dataType);
        return {};
    }
    return DBCursor::GetField(field, repetition, out);
}

DBError DBRecordCursor::Commit()
{
    if (!m_open)
        return {};
    DBTableProxy& p = GetProxy();
    DBFile& file = p.GetFileUser().GetFile();
    DBError e = file.BeginSavepoint();
    for (const auto& [key, value] : m_pending) {
        if (e)
            break;
        e = p.SetField(m_openRid, key.first, key.second, value);
    }
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    if (e)
        return e; // still open: the user may correct the value or abort
    m_pending.clear();
    m_open = false;
    DBLockMgr::sLockMgr.Unlock(p.GetFileUser(), p.GetTable(), m_openRid);
    return {};
}

void DBRecordCursor::Abort()
{
    if (!m_open)
        return;
    m_pending.clear();
    m_open = false;
    DBTableProxy& p = GetProxy();
    DBLockMgr::sLockMgr.Unlock(p.GetFileUser(), p.GetTable(), m_openRid);
}

}
