/*
 * Keeps the record locks of the whole process in one map, keyed by file identity, table and record
 * and guarded by one mutex. For a hosted file the first hold of a record also takes a lock on the
 * host, and the last release gives it back. A conflict names the holder, taken from the map for a
 * user of this process and asked of the host otherwise.
 */
#include "Stratum/DBLockMgr.h"

#include "HostedFile.h"
#include "Sql.h"
#include "Stratum/DBFileUser.h"

namespace Vireo {

DBLockMgr DBLockMgr::sLockMgr;

namespace {
DBError Conflict(const std::u16string& name, const std::string& file, uint64_t table)
{
    DBLockError info;
    info.names.push_back(unistring(name));
    info.count = 1;
    info.table = table;
    info.file = file;
    return DBLockError::Make(DBErr::kLocked, std::move(info));
}

// The file's name on its host (its role names start with it).
std::string HostedName(const DBFile& file) { return file.GetPath().stem().string(); }

// Another client of the host holding the record: its account's name.
DBError HostConflict(const DBFileUser& user, uint64_t table, uint64_t record)
{
    unistring holder = hosted::Holder(user.GetFile().Handle(), HostedName(user.GetFile()), table, record);
    return Conflict(holder.str(), user.GetFile().GetIdentity(), table);
}
}

DBError DBLockMgr::Lock(const DBFileUser& user, uint64_t table, uint64_t record)
{
    std::lock_guard lock(m_mutex);
    Key key { user.GetFile().GetIdentity(), table, record };
    auto it = m_locks.find(key);
    if (it != m_locks.end()) {
        if (it->second.user != &user)
            return Conflict(it->second.name, user.GetFile().GetIdentity(), table);
        // Locks of the same user nest: two calls of Lock need two of Unlock before the record is
        // free.
        ++it->second.count;
        return {};
    }
    // The host is asked before the entry is made, so a refusal leaves nothing in the map to undo.
    if (user.GetFile().IsHosted() && !hosted::TryLock(user.GetFile().Handle(), table, record))
        return HostConflict(user, table, record);
    m_locks.emplace(key, Holder { &user, user.GetAccountName().str(), 1 });
    return {};
}

void DBLockMgr::Unlock(const DBFileUser& user, uint64_t table, uint64_t record)
{
    std::lock_guard lock(m_mutex);
    auto it = m_locks.find(Key { user.GetFile().GetIdentity(), table, record });
    // The order of the tests matters: the count is lowered only once the entry is known to be this
    // user's.
    if (it != m_locks.end() && it->second.user == &user && --it->second.count == 0) {
        m_locks.erase(it);
        if (user.GetFile().IsHosted())
            hosted::Unlock(user.GetFile().Handle(), table, record);
    }
}

DBError DBLockMgr::Check(const DBFileUser& user, uint64_t table, uint64_t record) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_locks.find(Key { user.GetFile().GetIdentity(), table, record });
    if (it != m_locks.end() && it->second.user != &user)
        return Conflict(it->second.name, user.GetFile().GetIdentity(), table);
    // An entry in the map already settles who holds the record, so the host is asked only when
    // there is none.
    if (it == m_locks.end() && user.GetFile().IsHosted()
        && !hosted::Holder(user.GetFile().Handle(), HostedName(user.GetFile()), table, record).empty())
        return HostConflict(user, table, record);
    return {};
}

void DBLockMgr::UnlockAll(const DBFileUser& user)
{
    std::lock_guard lock(m_mutex);
    // Entries go whatever their count is. Since erase invalidates the iterator, the loop goes on
    // from the one it returns.
    for (auto it = m_locks.begin(); it != m_locks.end();)
        it = it->second.user == &user ? m_locks.erase(it) : std::next(it);
    if (user.GetFile().IsHosted())
        hosted::UnlockAll(user.GetFile().Handle());
}

}
