#include "Stratum/DBValueList.h"

#include "Stratum/DBSchema.h"

namespace Vireo {

DBValueList::DBValueList(DBSchema& schema, uint64_t key) : DBValueList(schema, HBAbstractKey::Serial(key)) {}

DBValueList::DBValueList(DBSchema& schema, const HBAbstractKey& key)
    : DBCatalogMember(schema.GetValueListCatalog(), key == KNull ? KUnknown : key)
    , m_schema(schema)
{
}

DBValueList::~DBValueList() { Abort(); }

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
    return m_schema.GetValueListText(GetListKey(), out);
}

DBError DBValueList::SetCustomListData(const unistring& text)
{
    if (!IsOpen())
        return DBError(DBErr::kAccessDenied);
    if (!m_saved) {
        unistring saved;
        if (DBError e = m_schema.GetValueListText(GetListKey(), saved); e && e.Code() != DBErr::kMemberMissing)
            return e;
        m_saved = std::move(saved);
    }
    return m_schema.SetValueListText(GetListKey(), text);
}

DBError DBValueList::OpenCustomListEdit()
{
    if (!Exists())
        return DBError(3);
    if (!GetCatalog().IsOpen())
        return DBError(DBErr::kAccessDenied);
    return Open();
}

DBError DBValueList::Commit()
{
    if (!IsOpen())
        return {};
    if (!Exists())
        return DBError(3);
    if (DBError e = DBCatalogMember::Commit())
        return e;
    m_saved.reset();
    return {};
}

void DBValueList::Abort()
{
    if (m_saved && Exists())
        m_schema.SetValueListText(GetListKey(), *m_saved);
    m_saved.reset();
    DBCatalogMember::Abort();
}

}
