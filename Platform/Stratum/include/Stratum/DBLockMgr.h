#pragma once

#include "Stratum/DBError.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace Vireo {

class DBFileUser;

// Record locks of the process: a record being edited by one file user
// cannot be edited or deleted by another (error 8003, with a DBLockError
// naming the holder).
class DBLockMgr {
public:
    static DBLockMgr sLockMgr;

    DBError Lock(const DBFileUser& user, uint64_t table, uint64_t record);
    void Unlock(const DBFileUser& user, uint64_t table, uint64_t record);
    // Error 8003 when someone else holds the record.
    DBError Check(const DBFileUser& user, uint64_t table, uint64_t record) const;
    void UnlockAll(const DBFileUser& user);
    void Notify() {}

private:
    struct Holder {
        const DBFileUser* user;
        std::u16string name;
        int count;
    };
    using Key = std::tuple<std::string, uint64_t, uint64_t>;
    mutable std::mutex m_mutex;
    std::map<Key, Holder> m_locks;
};

}
