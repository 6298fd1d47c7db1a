#pragma once

#include "Stratum/DBError.h"
#include "Stratum/DBRequestCursor.h"

namespace Vireo {

// Changes to a request set kept or dropped together: Commit keeps the set
// as it is now, Abort puts it back as it was at the last commit (or at
// construction).
class DBRequestTransaction {
public:
    explicit DBRequestTransaction(DBRequestCursor& set);
    DBRequestTransaction(const DBRequestTransaction&) = delete;
    DBRequestTransaction& operator=(const DBRequestTransaction&) = delete;

    DBError Commit();
    DBError Abort();
    DBRequestCursor& GetRequests() { return m_set; }

private:
    DBRequestCursor& m_set;
    DBRequestCursor m_committed;
};

}
