/*
 * Keeps a pending schema and the state that goes with it, and calls Abort on the held schema
 * before dropping it, whether it is replaced, cleared or destroyed along with this object.
 */
#include "docwindow/ActiveColumnHeaderInfo.h"

#include "Stratum/DBSchema.h"

ActiveColumnHeaderInfo::ActiveColumnHeaderInfo(Vireo::DBFileUser& fileUser) : m_fileUser(fileUser) {}

ActiveColumnHeaderInfo::~ActiveColumnHeaderInfo() { Clear(); }

void ActiveColumnHeaderInfo::SetPendingSchema(std::unique_ptr<Vireo::DBSchema> schema)
{
    if (m_schema && m_schema != schema)
        m_schema->Abort();
    m_schema = std::move(schema);
}

void ActiveColumnHeaderInfo::Clear()
{
    SetPendingSchema(nullptr);
    m_spec = {};
    m_columnIndex = -1;
    m_active = false;
    m_enterNewField = false;
}
