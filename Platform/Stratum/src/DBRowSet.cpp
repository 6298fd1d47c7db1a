#include "Stratum/DBRowSet.h"

#include "FindSql.h"
#include "Sql.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"

#include <atomic>

namespace Vireo {

namespace {

std::atomic<uint64_t> gTempCounter { 0 };

DBError SqlFail(int rc)
{
    return DBError((rc & 0xFF) == SQLITE_BUSY ? DBErr::kInUse : DBErr::kDiskIO);
}

std::string Table(const DBTableProxy& p) { return sql::Ident(DBSchema::TableName(p.GetTable())); }

const char* kOps[] = { "=", "=", "<>", "<", "<=", ">", ">=" };
const char* kReversed[] = { "=", "=", "<>", ">", ">=", "<", "<=" };

}

DBRowSet::DBRowSet(DBTableProxy& proxy) : m_proxy(proxy) {}

DBRowSet::~DBRowSet()
{
    if (!m_temp.empty())
        sql::Exec(m_proxy.GetFileUser().GetFile().Handle(), "DROP TABLE IF EXISTS temp." + m_temp);
}

std::string DBRowSet::RidSource() const
{
    return m_temp.empty() ? "SELECT rid FROM " + Table(m_proxy) : "SELECT rid FROM temp." + m_temp;
}

DBError DBRowSet::Fill(const std::string& selectRids, const std::vector<SqlParam>& params)
{
    sqlite3* db = m_proxy.GetFileUser().GetFile().Handle();
    std::string name = "rs" + std::to_string(++gTempCounter);
    int rc = sql::Exec(db, "CREATE TEMP TABLE " + name + "(pos INTEGER PRIMARY KEY, rid INTEGER NOT NULL)");
    if (rc != SQLITE_OK)
        return SqlFail(rc);
    sql::Stmt st(db, "INSERT INTO temp." + name + "(rid) " + selectRids);
    if (!st.ok()) {
        sql::Exec(db, "DROP TABLE temp." + name);
        return SqlFail(st.prepareCode());
    }
    findsql::Bind(st.raw(), params);
    rc = st.exec();
    if (rc != SQLITE_DONE) {
        sql::Exec(db, "DROP TABLE temp." + name);
        return SqlFail(rc);
    }
    if (!m_temp.empty())
        sql::Exec(db, "DROP TABLE temp." + m_temp);
    m_temp = name;
    m_count.reset();
    m_lastIndex = -1;
    return {};
}

DBError DBRowSet::All(DBTableProxy& proxy, DBRowSetPtr& out)
{
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    out = DBRowSetPtr(new DBRowSet(proxy));
    return {};
}

DBError DBRowSet::Find(DBTableProxy& proxy, const DBRequestCursor& requests, DBRowSetPtr& out)
{
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    std::string cond;
    std::vector<SqlParam> params;
    if (DBError e = findsql::FindCondition(proxy, requests, cond, params))
        return e;
    DBRowSetPtr set(new DBRowSet(proxy));
    if (DBError e = set->Fill("SELECT t.rid FROM " + Table(proxy) + " t WHERE " + cond + " ORDER BY t.rid", params))
        return e;
    if (set->GetRowCount() == 0)
        return DBError(DBErr::kNoRecordsMatch);
    out = set;
    return {};
}

DBError DBRowSet::Related(DBTableProxy& from, uint64_t rid, uint64_t relationship, DBRowSetPtr& out,
    uint64_t* relatedAlias)
{
    DBSchema& schema = from.GetFileUser().GetSchema();
    DBRelationship rel;
    if (DBError e = schema.GetRelationship(relationship, rel))
        return e;
    bool fromLeft = rel.leftAlias == from.GetAlias();
    if (!fromLeft && rel.rightAlias != from.GetAlias())
        return DBError(DBErr::kTableMissing);
    uint64_t target = fromLeft ? rel.rightAlias : rel.leftAlias;
    DBTableProxy proxy(from.GetFileUser(), target);
    if (!proxy.IsValid())
        return DBError(DBErr::kTableMissing);
    std::string cond = "1";
    std::vector<SqlParam> params { int64_t(rid) };
    for (const auto& p : rel.predicates) {
        if (p.op == DBRelationPredicate::kAll)
            continue;
        if (p.op < 1 || p.op > 6)
            return DBError(DBErr::kValidation);
        uint64_t srcField = fromLeft ? p.leftField : p.rightField;
        uint64_t dstField = fromLeft ? p.rightField : p.leftField;
        DBFieldDefinition def;
        if (DBError e = proxy.GetFieldDefinition(dstField, def))
            return e;
        std::string coll = def.dataType == DBDataType::kText ? " COLLATE tn_icu" : "";
        std::string src = "(SELECT s." + sql::Ident(DBSchema::ColumnName(srcField)) + " FROM " + Table(from)
            + " s WHERE s.rid = ?1)";
        // Source op target, written from the target's side.
        std::string op = fromLeft ? kReversed[p.op] : kOps[p.op];
        cond += " AND t." + sql::Ident(DBSchema::ColumnName(dstField)) + " " + op + " " + src + coll;
    }
    DBRowSetPtr set(new DBRowSet(proxy));
    if (DBError e = set->Fill("SELECT t.rid FROM " + Table(proxy) + " t WHERE " + cond + " ORDER BY t.rid", params))
        return e;
    if (relatedAlias)
        *relatedAlias = target;
    out = set;
    return {};
}

int64_t DBRowSet::GetRowCount() const
{
    if (!m_count) {
        sql::Stmt st(m_proxy.GetFileUser().GetFile().Handle(),
            "SELECT count(*) FROM " + (m_temp.empty() ? Table(m_proxy) : "temp." + m_temp));
        m_count = st.step() == SQLITE_ROW ? st.i64(0) : 0;
    }
    return *m_count;
}

bool DBRowSet::GetRowAt(int64_t index, DBRowKey& rid) const
{
    std::vector<uint64_t> rows;
    if (GetRows(index, 1, rows) || rows.empty())
        return false;
    rid = DBRowKey(rows[0]);
    return true;
}

DBError DBRowSet::GetRows(int64_t from, int64_t count, std::vector<uint64_t>& out) const
{
    out.clear();
    if (from < 0 || count <= 0)
        return {};
    sqlite3* db = m_proxy.GetFileUser().GetFile().Handle();
    sql::Stmt st;
    if (!m_temp.empty()) {
        st = sql::Stmt(db, "SELECT rid FROM temp." + m_temp + " WHERE pos > ?1 ORDER BY pos LIMIT ?2");
        st.bind(1, from).bind(2, count);
    } else if (from == m_lastIndex + 1 && m_lastIndex >= 0) {
        // Reading on from the last row: seek by record id, not by offset.
        st = sql::Stmt(db, "SELECT rid FROM " + Table(m_proxy) + " WHERE rid > ?1 ORDER BY rid LIMIT ?2");
        st.bind(1, int64_t(m_lastRid)).bind(2, count);
    } else {
        st = sql::Stmt(db, "SELECT rid FROM " + Table(m_proxy) + " ORDER BY rid LIMIT ?2 OFFSET ?1");
        st.bind(1, from).bind(2, count);
    }
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        out.push_back(uint64_t(st.i64(0)));
    if (rc != SQLITE_DONE)
        return SqlFail(rc);
    if (!out.empty()) {
        m_lastIndex = from + int64_t(out.size()) - 1;
        m_lastRid = out.back();
    }
    return {};
}

int64_t DBRowSet::IndexOf(uint64_t rid) const
{
    sqlite3* db = m_proxy.GetFileUser().GetFile().Handle();
    sql::Stmt st(db, m_temp.empty() ? "SELECT count(*) FROM " + Table(m_proxy) + " WHERE rid < ?1 AND EXISTS "
                                          "(SELECT 1 FROM " + Table(m_proxy) + " WHERE rid = ?1)"
                                    : "SELECT pos - 1 FROM temp." + m_temp + " WHERE rid = ?1");
    st.bind(1, int64_t(rid));
    if (st.step() != SQLITE_ROW)
        return -1;
    if (m_temp.empty() && !m_proxy.RecordExists(rid))
        return -1;
    return st.i64(0);
}

DBError DBRowSet::Sort(const DBSortSpec& spec)
{
    std::string order;
    std::vector<SqlParam> params;
    if (DBError e = findsql::OrderBy(m_proxy, spec, "t", order, params))
        return e;
    std::string q = m_temp.empty()
        ? "SELECT t.rid FROM " + Table(m_proxy) + " t ORDER BY " + order
        : "SELECT t.rid FROM temp." + m_temp + " o JOIN " + Table(m_proxy) + " t ON t.rid = o.rid ORDER BY " + order;
    if (DBError e = Fill(q, params))
        return e;
    m_sorted = !spec.GetEntries().empty();
    return {};
}

DBError DBRowSet::Omit(uint64_t rid)
{
    if (m_temp.empty())
        if (DBError e = Fill(RidSource() + " ORDER BY rid", {}))
            return e;
    sql::Stmt st(m_proxy.GetFileUser().GetFile().Handle(), "DELETE FROM temp." + m_temp + " WHERE rid = ?");
    st.bind(1, int64_t(rid));
    if (int rc = st.exec(); rc != SQLITE_DONE)
        return SqlFail(rc);
    m_count.reset();
    m_lastIndex = -1;
    return {};
}

DBError DBRowSet::GetSummary(uint64_t field, DBData& out) const
{
    DBFieldDefinition def;
    if (DBError e = m_proxy.GetFieldDefinition(field, def))
        return e;
    if (def.kind != DBFieldDefinition::kSummary)
        return DBFieldError::Make(DBErr::kFieldMissing, DBFieldError { m_proxy.GetTable(), field, 1 });
    return GetSummary(def.summaryField, def.summaryOp, out);
}

DBError DBRowSet::GetSummary(uint64_t field, int16_t op, DBData& out) const
{
    DBFieldDefinition def;
    if (DBError e = m_proxy.GetFieldDefinition(field, def))
        return e;
    if (!def.IsStored() || def.dataType == DBDataType::kContainer)
        return DBFieldError::Make(DBErr::kFieldMissing, DBFieldError { m_proxy.GetTable(), field, 1 });
    static const char* fn[] = { "", "total", "avg", "count", "min", "max" };
    if (op < 1 || op > 5)
        return DBError(DBErr::kValidation);
    std::string col = "t." + sql::Ident(DBSchema::ColumnName(field));
    std::string arg = def.dataType == DBDataType::kText && (op == 4 || op == 5) ? col + " COLLATE tn_icu" : col;
    std::string q = "SELECT " + std::string(fn[op]) + "(" + arg + ") FROM "
        + (m_temp.empty() ? Table(m_proxy) + " t" : "temp." + m_temp + " o JOIN " + Table(m_proxy) + " t ON t.rid = o.rid");
    sql::Stmt st(m_proxy.GetFileUser().GetFile().Handle(), q);
    int rc = st.step();
    if (rc != SQLITE_ROW)
        return SqlFail(rc);
    out = DBData();
    if (st.isNull(0))
        return {};
    if (op == 3 || op == 1 || op == 2)
        out = DBData::Number(st.dbl(0));
    else if (def.dataType == DBDataType::kText)
        out = DBData::Text(unistring::FromUTF8(st.text(0)));
    else if (def.dataType == DBDataType::kDate)
        out = DBData::Date(st.i64(0));
    else if (def.dataType == DBDataType::kTime)
        out = DBData::Time(st.dbl(0));
    else if (def.dataType == DBDataType::kTimestamp)
        out = DBData::Timestamp(st.dbl(0));
    else
        out = DBData::Number(st.dbl(0));
    return {};
}

}
