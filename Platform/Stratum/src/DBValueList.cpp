#include "Stratum/DBValueList.h"

#include "Stratum/DBSchema.h"

namespace Vireo {

DBValueList::DBValueList(DBSchema& schema, uint64_t key)
    : m_schema(schema)
    , m_key(key)
{
}

DBValueList::~DBValueList()
{
    if (m_editOpen)
        Abort();
}

DBCatalog& DBValueList::GetCatalog() const { return m_schema.GetValueListCatalog(); }

bool DBValueList::Exists() const { return m_key && GetCatalog().MemberExists(HBAbstractKey::Serial(m_key)); }

unistring DBValueList::GetName() const
{
    unistring name;
    GetCatalog().GetMemberName(HBAbstractKey::Serial(m_key), name);
    return name;
}

bool DBValueList::HasCustomListData() const
{
    unistring text;
    return !GetCustomListData(text) && !text.empty();
}

DBError DBValueList::GetCustomListData(unistring& out) const
{
    out.clear();
    if (!Exists())
        return DBError(DBErr::kMemberMissing);
    return m_schema.GetValueListText(m_key, out);
}

DBError DBValueList::SetCustomListData(const unistring& text)
{
    if (!m_editOpen)
        return DBError(DBErr::kAccessDenied);
    return m_schema.SetValueListText(m_key, text);
}

DBError DBValueList::OpenCustomListEdit()
{
    if (!Exists())
        return DBError(3);
    if (!GetCatalog().IsOpen())
        return DBError(DBErr::kAccessDenied);
    if (DBError e = m_schema.GetValueListText(m_key, m_saved))
        return e;
    m_editOpen = true;
    return {};
}

DBError DBValueList::Commit(bool)
{
    if (!m_editOpen)
        return {};
    if (!Exists())
        return DBError(3);
    m_editOpen = false;
    m_saved.clear();
    return {};
}

void DBValueList::Abort()
{
    if (!m_editOpen)
        return;
    if (Exists())
        m_schema.SetValueListText(m_key, m_saved);
    m_editOpen = false;
    m_saved.clear();
}

}
