#include "Trellis/TNEngineRowSet.h"

#include <algorithm>

namespace Vireo {

Error TNEngineRowSet::All(DBFileUser& user, uint64_t alias, RefCountedObjPtr<TNEngineRowSet>& out)
{
    DBTableProxy proxy(user, alias);
    if (!proxy.IsValid())
        return Error(106);
    DBRowSetPtr rows;
    if (Error e = DBRowSet::All(proxy, rows))
        return e;
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(rows, true));
    return {};
}

Error TNEngineRowSet::Find(DBFileUser& user, uint64_t alias, const DBRequestCursor& requests,
    RefCountedObjPtr<TNEngineRowSet>& out)
{
    DBTableProxy proxy(user, alias);
    if (!proxy.IsValid())
        return Error(106);
    DBRowSetPtr rows;
    if (Error e = DBRowSet::Find(proxy, requests, rows))
        return e;
    out = RefCountedObjPtr<TNEngineRowSet>(new TNEngineRowSet(rows, false));
    return {};
}

Error TNEngineRowSet::Reload()
{
    // The set of all records counts once; a new one sees the change.
    DBRowSetPtr rows;
    DBTableProxy proxy = m_rows->GetProxy();
    if (Error e = DBRowSet::All(proxy, rows))
        return e;
    m_rows = rows;
    return {};
}

int64_t TNEngineRowSet::GetRowCount() const
{
    return m_rows->GetRowCount() + int64_t(m_added.size());
}

uint64_t TNEngineRowSet::GetRowAt(int64_t index) const
{
    int64_t own = m_rows->GetRowCount();
    if (index >= own && index < GetRowCount())
        return m_added[size_t(index - own)];
    DBRowKey rid;
    return index >= 0 && m_rows->GetRowAt(index, rid) ? rid.Value() : 0;
}

int64_t TNEngineRowSet::IndexOf(uint64_t rid) const
{
    int64_t i = m_rows->IndexOf(rid);
    if (i >= 0)
        return i;
    auto it = std::find(m_added.begin(), m_added.end(), rid);
    return it == m_added.end() ? -1 : m_rows->GetRowCount() + int64_t(it - m_added.begin());
}

Error TNEngineRowSet::CreateRow(uint64_t& rid)
{
    DBRowKey key;
    if (Error e = m_rows->GetProxy().NewRecord(key))
        return e;
    rid = key.Value();
    if (m_all)
        return Reload();
    m_added.push_back(rid);
    return {};
}

Error TNEngineRowSet::DeleteRow(uint64_t rid)
{
    if (IndexOf(rid) < 0)
        return Error(101);
    if (m_edit && m_edit->GetRowID() == rid)
        AbortEdit(rid);
    if (Error e = m_rows->GetProxy().DeleteRecord(rid))
        return e;
    if (m_all)
        return Reload();
    std::erase(m_added, rid);
    if (m_rows->IndexOf(rid) >= 0)
        return m_rows->Omit(rid);
    return {};
}

Error TNEngineRowSet::BeginEdit(uint64_t rid)
{
    if (m_edit && m_edit->GetRowID() == rid)
        return {};
    auto edit = std::make_unique<DBRecordCursor>(m_rows);
    if (!edit->Set(DBRowKey(rid)) && !m_all) {
        // A record added to a found set is edited through a set of all.
        DBRowSetPtr all;
        DBTableProxy proxy = m_rows->GetProxy();
        if (Error e = DBRowSet::All(proxy, all))
            return e;
        edit = std::make_unique<DBRecordCursor>(all);
        if (!edit->Set(DBRowKey(rid)))
            return Error(101);
    }
    if (Error e = edit->Open())
        return e;
    m_edit = std::move(edit);
    return {};
}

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
    // A sorted set keeps its order: new records are added after it.
    m_all = false;
    return {};
}

Error TNEngineRowSet::Omit(uint64_t rid)
{
    if (std::erase(m_added, rid))
        return {};
    if (m_rows->IndexOf(rid) < 0)
        return Error(101);
    if (Error e = m_rows->Omit(rid))
        return e;
    // The set is no longer every record: new ones are added after it.
    m_all = false;
    return {};
}

}
