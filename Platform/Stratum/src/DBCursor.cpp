/*
 * Walks a row set one record at a time and serves field values from a page of records read in one
 * query. Load moves the position and fetches a page of record ids when needed, while CachedValue
 * fills or refreshes the values when the file's change stamp differs. Fields the page does not
 * hold are asked of the table proxy. The record cursor adds editing: Open locks the record,
 * SetField collects values, and Commit or Abort ends the edit and unlocks it.
 */
#include "Stratum/DBCursor.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"

#include "Sql.h"

#include <algorithm>

namespace Vireo {

DBCursor::DBCursor(DBRowSetPtr rows) : m_rows(std::move(rows))
{
    Load(0);
}

// Makes the row at a zero-based index current. When it returns false, m_index and m_rid are
// unchanged, so the cursor stays on its former row.
bool DBCursor::Load(int64_t index)
{
    if (index < 0) {
        return false;
    }
    // A new order stamp means that the held ids may no longer stand at their positions, so the
    // page is dropped.
    if (m_pageOrder != m_rows->GetOrderStamp()) {
        m_page.clear();
        m_pageOrder = m_rows->GetOrderStamp();
    }
    // The page covers m_pageStart up to, but not including, m_pageStart plus its size: with start
    // 100 and 50 ids, index 149 is served from it and 150 loads another.
    if (m_page.empty() || index < m_pageStart || index >= m_pageStart + int64_t(m_page.size())) {
        if (m_rows->IsAllRecords()) {
            if (!ReadTablePage(index))
                return false;
            m_index = index;
            m_rid = m_page[0];
            return true;
        }
        std::vector<uint64_t> page;
        if (m_rows->GetRows(index, kPrefetch, page) || page.empty())
            return false;
        m_page = std::move(page);
        m_pageStart = index;
        // Only ids were fetched here. The stamp of -1 makes CachedValue read the values when a
        // field is first asked for.
        m_stamp = -1;
    }
    m_index = index;
    m_rid = m_page[size_t(index - m_pageStart)];
    return true;
}

// Offsets count from 1: offset 1 loads index 0, and offset 0 becomes -1, which Load refuses.
bool DBCursor::SetRowOffset(int64_t offset) { return Load(offset - 1); }

bool DBCursor::Set(const DBRowKey& rid)
{
    int64_t i = m_rows->IndexOf(rid.GetSerialKeyValue());
    return i >= 0 && Load(i);
}

bool DBCursor::Next() { return Load(m_index + 1); }
bool DBCursor::Prev() { return Load(m_index - 1); }

// Moves on while the leading sort fields keep their values; depth is how many trailing ones to
// ignore. With three entries and depth 1 the first two are compared. A depth of three or more
// compares nothing, so any following row belongs to the group.
bool DBCursor::NextInGroup(const DBSortSpec& spec, size_t depth)
{
    const auto& entries = spec.GetEntries();
    const size_t kept = depth >= entries.size() ? 0 : entries.size() - depth;
    std::vector<DBData> values(kept);
    for (size_t i = 0; i < kept; ++i)
        GetField(entries[i].field, 1, values[i]);
    if (!Next())
        return false;
    for (size_t i = 0; i < kept; ++i) {
        DBData next;
        GetField(entries[i].field, 1, next);
        if (!(next == values[i])) {
            // The next row starts another group, so the cursor returns to the last row of this
            // one.
            Prev();
            return false;
        }
    }
    return true;
}

// Also rebuilds m_columns in the order of the names it returns. ReadCells and CachedValue depend
// on that order, with m_columns[c] at result column c + 1 because the record id comes first.
std::string DBCursor::ColumnList() const
{
    const DBTableProxy& proxy = GetProxy();
    m_columns.clear();
    std::string cols;
    for (const auto& [f, def] : proxy.Fields()) {
        // Fields skipped here have no cell, so CachedValue returns false for them and GetField
        // turns to the proxy.
        if (!def.IsStored() || def.dataType == DBDataType::kContainer || !proxy.ReadsWithRecord(f))
            continue;
        for (int16_t r = 1; r <= def.repetitions; ++r) {
            m_columns.push_back({ f, r, def.dataType });
            cols += ", " + sql::Ident(DBSchema::ColumnName(f, r));
        }
    }
    return cols;
}

void DBCursor::ReadCells(sql::Stmt& st) const
{
    // Cells lie in one flat list, row after row: with 4 columns, column 1 of row 2 is cell 9. A
    // null still takes its cell, which keeps that arithmetic right.
    m_cachedRids.clear();
    m_cells.clear();
    m_cachedRids.reserve(size_t(kPrefetch));
    m_cells.reserve(size_t(kPrefetch) * m_columns.size());
    while (st.step() == SQLITE_ROW) {
        m_cachedRids.push_back(uint64_t(st.i64(0)));
        for (size_t c = 0; c < m_columns.size(); ++c) {
            Cell& cell = m_cells.emplace_back();
            const int col = int(c + 1);
            if (m_columns[c].type == DBDataType::kText) {
                std::string_view text;
                cell.null = !st.textIfAny(col, text);
                cell.utf8.assign(text);
            } else if (m_columns[c].type == DBDataType::kDate) {
                int64_t day = 0;
                cell.null = !st.i64IfAny(col, day);
                cell.number = double(day);
            } else {
                double number = 0;
                cell.null = !st.dblIfAny(col, number);
                cell.number = number;
            }
        }
    }
}

// The set of all records is the table: a page's ids and values come in one
// query, onward from the last page by record id.
bool DBCursor::ReadTablePage(int64_t index)
{
    DBTableProxy& proxy = GetProxy();
    DBFile& file = proxy.GetFileUser().GetFile();
    // True when the wanted index directly follows the held page. The query can then continue after
    // the last record id instead of counting rows from the start.
    bool onward = !m_page.empty() && index == m_pageStart + int64_t(m_page.size());
    // A deep position is found by the row set, then read on by record id.
    std::vector<uint64_t> first;
    // Asks the row set for the single id at this index. If that fails, the query falls back to
    // OFFSET.
    const bool seek = !onward && index > 0 && !m_rows->GetRows(index, 1, first) && !first.empty();
    std::string q = sql::Cat("SELECT rid", ColumnList(), " FROM ", sql::Ident(DBSchema::TableName(proxy.GetTable())),
        onward ? " WHERE rid > ?1 ORDER BY rid LIMIT ?2"
        : seek ? " WHERE rid >= ?1 ORDER BY rid LIMIT ?2" : " ORDER BY rid LIMIT ?2 OFFSET ?1");
    // Taken before the query, so that a change made during the read leaves an older stamp and the
    // values are read again.
    int64_t stamp = sql::ChangeStamp(file.Handle());
    sql::Stmt st(file.Statements(), q);
    st.bind(1, onward ? int64_t(m_page.back()) : seek ? int64_t(first[0]) : index).bind(2, kPrefetch);
    ReadCells(st);
    if (m_cachedRids.empty()) {
        // ReadCells has emptied the cached rows while m_page may still hold the former page. The
        // invalid stamp makes the next CachedValue reload them.
        m_stamp = -1;
        return false;
    }
    m_page = m_cachedRids;
    m_pageStart = index;
    m_stamp = stamp;
    return true;
}

void DBCursor::ReadPage() const
{
    DBTableProxy& proxy = GetProxy();
    std::string cols = ColumnList();
    // A page of records in id order reads as one range of the table.
    bool ascending = std::is_sorted(m_page.begin(), m_page.end());
    // Dense means that the ids span less than four times their number: 100 ids from 10 to 300 span
    // 290, below 400. The range may bring in records outside the page, which does no harm because
    // values are looked up by id. The subtraction is unsigned and relies on the ascending test
    // before it.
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
    // CachedValue finds rows by binary search, so they must come in id order even when the page
    // has another order.
    q += " ORDER BY rid";
    sql::Stmt st(proxy.GetFileUser().GetFile().Statements(), q);
    if (dense) {
        st.bind(1, int64_t(m_page.front())).bind(2, int64_t(m_page.back()));
    } else {
        for (size_t i = 0; i < m_page.size(); ++i)
            st.bind(int(i + 1), int64_t(m_page[i]));
    }
    ReadCells(st);
}

namespace {

// UTF-16 of a stored text; most are ASCII, widened in one pass.
unistring TextOf(const std::string& utf8)
{
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n && uint8_t(utf8[i]) < 0x80)
        ++i;
    if (i < n)
        return unistring::FromUTF8(utf8);
    // Each byte below 0x80 is its own code unit.
    return unistring(std::u16string(utf8.begin(), utf8.end()));
}

}

// False means "not held here", not an error; the caller then asks the proxy. A null cell is a hit
// and gives an empty DBData.
bool DBCursor::CachedValue(uint64_t field, int16_t repetition, DBData& out) const
{
    int64_t stamp = sql::ChangeStamp(GetProxy().GetFileUser().GetFile().Handle());
    if (m_stamp != stamp) {
        ReadPage();
        m_stamp = stamp;
    }
    // Record ids are unique in a page: the row found last is the record's
    // while it holds its id.
    if (m_lastRow >= m_cachedRids.size() || m_cachedRids[m_lastRow] != m_rid) {
        auto row = std::lower_bound(m_cachedRids.begin(), m_cachedRids.end(), m_rid);
        // The record was not among the rows read, for example because it was deleted after the
        // page's ids were fetched.
        if (row == m_cachedRids.end() || *row != m_rid)
            return false;
        m_lastRow = size_t(row - m_cachedRids.begin());
    }
    // Each field and repetition has one column; the search starts after the
    // last one found.
    const size_t columns = m_columns.size();
    // With 5 columns and the last hit at 3, the order is 4, 0, 1, 2, 3, so reading fields in
    // column order finds each at the first try.
    for (size_t k = 0, c = m_lastColumn + 1 < columns ? m_lastColumn + 1 : 0; k < columns;
         ++k, c = c + 1 < columns ? c + 1 : 0) {
        const Column& col = m_columns[c];
        if (col.field != field || col.repetition != repetition)
            continue;
        m_lastColumn = c;
        const Cell& cell = m_cells[m_lastRow * columns + c];
        if (cell.null) {
            out = DBData();
            return true;
        }
        switch (col.type) {
        case DBDataType::kText: out.SetText(TextOf(cell.utf8)); break;
        case DBDataType::kNumber: out.SetNumeric(DBData::Kind::kNumber, cell.number); break;
        case DBDataType::kDate: out.SetNumeric(DBData::Kind::kDate, double(int64_t(cell.number))); break;
        case DBDataType::kTime: out.SetNumeric(DBData::Kind::kTime, cell.number); break;
        case DBDataType::kTimestamp: out.SetNumeric(DBData::Kind::kTimestamp, cell.number); break;
        case DBDataType::kContainer: return false;
        }
        return true;
    }
    return false;
}

DBError DBCursor::GetField(uint64_t field, int16_t repetition, DBData& out) const
{
    if (!IsValid())
        return DBError(DBErr::kRecordMissing);
    // Checked on each call, because cached cells say nothing about what the login may see.
    if (DBError e = GetProxy().CheckRecordLimit(m_rid, DBAccess::kView))
        return e;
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
    // A record the set may not change is not taken for editing.
    if (DBError e = p.CheckRecordLimit(GetRowID(), DBAccess::kEdit))
        return e;
    if (DBError e = DBLockMgr::sLockMgr.Lock(p.GetFileUser(), p.GetTable(), GetRowID()))
        return e;
    m_open = true;
    // Commit and Abort write and unlock by this id, so they still reach the locked record if the
    // cursor has moved since.
    m_openRid = GetRowID();
    // Edits start from the record as it is now, not as the page was read.
    ForgetValues();
    return {};
}

DBError DBRecordCursor::SetField(uint64_t field, int16_t repetition, const DBData& value)
{
    // The first change opens the record, so a caller need not call Open itself; a refused right or
    // lock is returned here.
    if (!m_open)
        if (DBError e = Open())
            return e;
    DBFieldDefinition def;
    if (DBError e = GetProxy().GetFieldDefinition(field, def))
        return e;
    if (repetition < 1 || repetition > def.repetitions)
        return GetProxy().FieldError(DBErr::kFieldMissing, field, repetition);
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
        // Pending values are kept as they were given, so they are converted to the field's type
        // when read back before Commit.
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
    DBError e = p.SetFields(m_openRid, m_pending);
    if (e)
        return e; // still open: the user may correct the value or abort
    m_pending.clear();
    m_open = false;
    // The lock is released after the values are written, so no other holder of it can edit the
    // record in between.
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
