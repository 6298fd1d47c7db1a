/*
 * Keeps a second copy of the requests, so that edits can be accepted or undone together.
 */
#include "Stratum/DBRequestTransaction.h"

namespace Vireo {

DBRequestTransaction::DBRequestTransaction(DBRequestCursor& set) : m_set(set), m_committed(set) {}

DBError DBRequestTransaction::Commit()
{
    m_committed = m_set;
    return {};
}

DBError DBRequestTransaction::Abort()
{
    m_set = m_committed;
    return {};
}

}
