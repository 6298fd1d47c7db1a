/*
 * Ties a savepoint of the user's file to an object's lifetime: Begin opens it, Commit or Abort
 * ends it, and the destructor rolls back one still open.
 */
#include "Stratum/DBTransaction.h"

#include "Stratum/DBFileUser.h"

namespace Vireo {

DBTransaction::DBTransaction(DBFileUser& user) : m_user(&user) {}

DBTransaction::~DBTransaction()
{
    if (m_active)
        Abort();
}

DBError DBTransaction::Begin()
{
    if (m_active)
        return DBError(DBErr::kTransaction);
    if (DBError e = m_user->GetFile().BeginSavepoint())
        return e;
    m_active = true;
    return {};
}

DBError DBTransaction::Commit()
{
    if (!m_active)
        return DBError(DBErr::kTransaction);
    // Cleared first, so the destructor does not end the same savepoint again.
    m_active = false;
    return m_user->GetFile().EndSavepoint(true);
}

DBError DBTransaction::Abort()
{
    if (!m_active)
        return DBError(DBErr::kTransaction);
    m_active = false;
    return m_user->GetFile().EndSavepoint(false);
}

}
