/*
 * Wraps a database row set: creates it from a table, a find or another set, changes its rows, and
 * holds at most one record cursor for editing. The factories fill out only on success. m_all marks
 * a set that stands for all records of its table; Sort and Omit clear it, and DeleteRow goes by
 * it.
 */
#include "Trellis/TNEngineRowSet.h"

#include <algorithm>
#include "Stratum/DBError.h"

namespace Vireo {

Error TNEngineRowSet::All(DBFileUser& user, uint64_t alias, RefCountedObjPtr<TNEngineRowSet>& out)
{
    DBTableProxy proxy(user, alias);
    if (!proxy.IsValid())
        return Error(DBErr::kTableMissing);
    DBRowSetPtr rows;
    if (Error e = DBRowSet::All(proxy, rows))
        return e;
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(rows, true));
    return {};
}

Error TNEngineRowSet::FromRows(DBRowSetPtr rows, RefCountedObjPtr<TNEngineRowSet>& out)
{
    if (!rows)
        return Error(DBErr::kTableMissing);
    const bool all = rows->IsAllRecords();
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(std::move(rows), all));
    return {};
}

Error TNEngineRowSet::Find(DBFileUser& user, uint64_t alias, const DBRequestCursor& requests,
    RefCountedObjPtr<TNEngineRowSet>& out)
{
    DBTableProxy proxy(user, alias);
    if (!proxy.IsValid())
        return Error(DBErr::kTableMissing);
    DBRowSetPtr rows;
    if (Error e = DBRowSet::Find(proxy, requests, rows))
        return e;
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(rows, false));
    return {};
}

Error TNEngineRowSet::Refine(const TNEngineRowSet& base, const DBRequestCursor& requests, bool extend,
    RefCountedObjPtr<TNEngineRowSet>& out)
{
    DBRowSetPtr rows;
    if (Error e = DBRowSet::Refine(*base.m_rows, requests, extend, rows))
        return e;
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(rows, false));
    return {};
}

Error TNEngineRowSet::Omitted(const TNEngineRowSet& found, RefCountedObjPtr<TNEngineRowSet>& out)
{
    DBRowSetPtr rows;
    if (Error e = DBRowSet::Omitted(*found.m_rows, rows))
        return e;
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(rows, false));
    return {};
}

int64_t TNEngineRowSet::GetRowCount() const { return m_rows->GetRowCount(); }

// 0 means no such row, for a negative index or one the row set has no row at.
uint64_t TNEngineRowSet::GetRowAt(int64_t index) const
{
    DBRowKey rid;
    return index >= 0 && m_rows->GetRowAt(index, rid) ? rid.Value() : 0;
}

int64_t TNEngineRowSet::IndexOf(uint64_t rid) const { return m_rows->IndexOf(rid); }

Error TNEngineRowSet::CreateRow(uint64_t& rid)
{
    DBRowKey key;
    if (Error e = m_rows->NewRecord(key))
        return e;
    rid = key.Value();
    return {};
}

Error TNEngineRowSet::DeleteRow(uint64_t rid)
{
    if (IndexOf(rid) < 0)
        return Error(DBErr::kRecordMissing);
    // An open edit on the row is aborted before the record goes, so the held cursor isn't left on
    // a deleted record.
    if (m_edit && m_edit->GetRowID() == rid)
        AbortEdit(rid);
    if (Error e = m_rows->GetProxy().DeleteRecord(rid))
        return e;
    // The set of all records reads the table, which no longer has it.
    return m_all ? Error() : m_rows->Omit(rid);
}

// Starting again on the row being edited changes nothing. For another row the new cursor is set
// and opened before it replaces the held one, so a failure leaves the earlier edit in place.
Error TNEngineRowSet::BeginEdit(uint64_t rid)
{
    if (m_edit && m_edit->GetRowID() == rid)
        return {};
    auto edit = std::make_unique<DBRecordCursor>(m_rows);
    if (!edit->Set(DBRowKey(rid)))
        return Error(DBErr::kRecordMissing);
    if (Error e = edit->Open())
        return e;
    m_edit = std::move(edit);
    return {};
}

// Committing a row that isn't being edited is no error and does nothing. A failed commit keeps the
// cursor, so the edit can be tried again or aborted.
Error TNEngineRowSet::CommitEdit(uint64_t rid)
{
    if (!m_edit || m_edit->GetRowID() != rid)
        return {};
    Error e = m_edit->Commit();
    if (!e)
        m_edit.reset();
    return e;
}

void TNEngineRowSet::AbortEdit(uint64_t rid)
{
    if (!m_edit || m_edit->GetRowID() != rid)
        return;
    m_edit->Abort();
    m_edit.reset();
}

Error TNEngineRowSet::Sort(const DBSortSpec& spec)
{
    if (Error e = m_rows->Sort(spec))
        return e;
    // With the mark cleared, DeleteRow also omits a deleted row from the set itself.
    m_all = false;
    return {};
}

Error TNEngineRowSet::Omit(uint64_t rid)
{
    if (m_rows->IndexOf(rid) < 0)
        return Error(DBErr::kRecordMissing);
    if (Error e = m_rows->Omit(rid))
        return e;
    m_all = false;
    return {};
}

}
