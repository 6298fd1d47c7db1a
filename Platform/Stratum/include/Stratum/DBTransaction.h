#pragma once

#include "Stratum/DBError.h"

namespace Vireo {

class DBFileUser;

// A group of changes kept or dropped together: a savepoint on the file's
// connection. Dropped when it goes without Commit.
class DBTransaction {
public:
    explicit DBTransaction(DBFileUser& user);
    ~DBTransaction();
    DBTransaction(const DBTransaction&) = delete;
    DBTransaction& operator=(const DBTransaction&) = delete;

    DBError Begin();
    DBError Commit();
    DBError Abort();
    bool IsActive() const { return m_active; }

private:
    DBFileUser* m_user;
    bool m_active = false;
};

}
