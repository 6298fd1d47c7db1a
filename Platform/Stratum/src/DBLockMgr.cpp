#include "Stratum/DBLockMgr.h"

#include "Stratum/DBFileUser.h"

namespace Vireo {

DBLockMgr DBLockMgr::sLockMgr;

namespace {
DBError Conflict(const std::u16string& name)
{
    DBLockError info;
    info.names.push_back(unistring(name));
    info.count = 1;
    return DBLockError::Make(DBErr::kLocked, std::move(info));
}
}

DBError DBLockMgr::Lock(const DBFileUser& user, uint64_t table, uint64_t record)
{
    std::lock_guard lock(m_mutex);
    Key key { user.GetFile().GetIdentity(), table, record };
    auto it = m_locks.find(key);
    if (it != m_locks.end()) {
        if (it->second.user != &user)
            return Conflict(it->second.name);
        ++it->second.count;
        return {};
    }
    m_locks.emplace(key, Holder { &user, user.GetAccountName().str(), 1 });
    return {};
}

void DBLockMgr::Unlock(const DBFileUser& user, uint64_t table, uint64_t record)
{
    std::lock_guard lock(m_mutex);
    auto it = m_locks.find(Key { user.GetFile().GetIdentity(), table, record });
    if (it != m_locks.end() && it->second.user == &user && --it->second.count == 0)
        m_locks.erase(it);
}

DBError DBLockMgr::Check(const DBFileUser& user, uint64_t table, uint64_t record) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_locks.find(Key { user.GetFile().GetIdentity(), table, record });
    if (it != m_locks.end() && it->second.user != &user)
        return Conflict(it->second.name);
    return {};
}

void DBLockMgr::UnlockAll(const DBFileUser& user)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_locks.begin(); it != m_locks.end();)
        it = it->second.user == &user ? m_locks.erase(it) : std::next(it);
}

}
