/*
 * Holds the names of one catalog's members by serial id, so that looking one up needs no query.
 * Update brings the names into step with the member list it is given, and Find then answers from
 * memory. A change stamp and a rollback count noted by Update tell whether the names still match
 * the file. After a failed read the stamp is -1, and the next Update starts afresh.
 */
#include "Stratum/DBMemberNames.h"

#include "Sql.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"

#include <algorithm>
#include <unordered_set>

namespace Vireo {

DBMemberNames::DBMemberNames(const DBCatalog& catalog)
    : m_catalog(&catalog), m_file(&catalog.GetFile()), m_key(catalog.GetCatalogKey().Bytes())
{
}

// The catalog's address alone is not enough, since another catalog can come to lie at the same
// address, so the file and key noted at construction are compared too.
bool DBMemberNames::IsOf(const DBCatalog& catalog) const
{
    return &catalog == m_catalog && &catalog.GetFile() == m_file && catalog.GetCatalogKey().Bytes() == m_key;
}

bool DBMemberNames::CanKeep(const DBCatalog& catalog)
{
    return catalog.GetFile().Handle()->Sqlite() != nullptr;
}

bool DBMemberNames::IsCurrent() const
{
    sql::Connection* db = m_catalog->GetFile().Handle();
    return m_stamp >= 0 && db->Sqlite() && sql::ChangeStamp(db) == m_stamp && db->Rollbacks() == m_rollbacks;
}

DBError DBMemberNames::Read(bool all)
{
    if (all) {
        m_names.clear();
        m_modified = -1;
    }
    sql::Stmt st(m_catalog->GetFile().Statements(),
        all ? "SELECT id, name, modified FROM member WHERE cat = ?1"
            : "SELECT id, name, modified FROM member WHERE cat = ?1 AND modified > ?2");
    st.bindBlob(1, m_catalog->GetCatalogKey().Bytes());
    if (!all)
        st.bind(2, m_modified);
    int rc;
    int64_t highest = m_modified;
    while ((rc = st.step()) == SQLITE_ROW) {
        m_names[uint64_t(st.i64(0))] = unistring::FromUTF8(st.text(1));
        highest = std::max(highest, st.i64(2));
    }
    if (rc != SQLITE_DONE) {
        // Rows read before the failure go with the rest, and -1 in both numbers makes the next
        // Update read the whole catalog again.
        m_names.clear();
        m_modified = m_stamp = -1;
        return DBError((rc & 0xFF) == SQLITE_BUSY ? DBErr::kInUse : DBErr::kDiskIO);
    }
    m_modified = highest;
    return {};
}

DBError DBMemberNames::Update(const std::vector<HBAbstractKey>& members)
{
    sql::Connection* db = m_catalog->GetFile().Handle();
    const bool local = db->Sqlite() != nullptr;
    // Taken before the rows are read: a change that lands meanwhile leaves the older stamp stored,
    // so the next Update looks again instead of missing it.
    const int64_t stamp = sql::ChangeStamp(db);
    const int64_t rollbacks = db->Rollbacks();
    // A local file unchanged since: nothing to read. A dropped change may
    // have put back lower change numbers, so everything is read again.
    if (local && stamp == m_stamp && rollbacks == m_rollbacks && m_names.size() == members.size())
        return {};
    if (DBError e = Read(m_stamp < 0 || rollbacks != m_rollbacks))
        return e;
    // A member made with a change number below one already read is read
    // on its own; those no longer listed go.
    std::unordered_set<uint64_t> listed;
    listed.reserve(members.size());
    for (const HBAbstractKey& key : members) {
        if (!key.IsSerial())
            continue;
        const uint64_t id = key.GetSerialKeyValue();
        listed.insert(id);
        if (m_names.count(id))
            continue;
        // A name that cannot be got is left out, and Find returns null for that member.
        unistring name;
        if (!m_catalog->GetMemberName(key, name))
            m_names.emplace(id, std::move(name));
    }
    if (m_names.size() > listed.size())
        for (auto it = m_names.begin(); it != m_names.end();)
            it = listed.count(it->first) ? std::next(it) : m_names.erase(it);
    m_stamp = stamp;
    m_rollbacks = rollbacks;
    return {};
}

const unistring* DBMemberNames::Find(const HBAbstractKey& member) const
{
    if (!member.IsSerial())
        return nullptr;
    const auto it = m_names.find(member.GetSerialKeyValue());
    return it == m_names.end() ? nullptr : &it->second;
}

}
