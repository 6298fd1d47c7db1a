/*
 * Answers questions about table occurrences by passing them on to the schema of one file user. It
 * keeps nothing but a pointer to that user, which therefore has to outlive it.
 */
#include "Stratum/DBTableAliasCatalog.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"

namespace Vireo {

DBTableAliasCatalog::DBTableAliasCatalog(DBFileUser& user) : m_user(&user) { }

DBSchema& DBTableAliasCatalog::GetSchema() const
{
    return m_user->GetSchema();
}

DBCatalog& DBTableAliasCatalog::GetCatalog() const
{
    return GetSchema().GetTableAliasCatalog();
}

std::unique_ptr<DBCatalog::DBMemberIterator> DBTableAliasCatalog::MakeTableIterator(int16_t ordering) const
{
    return GetCatalog().MakeIterator(ordering);
}

uint64_t DBTableAliasCatalog::GetKeyByName(const unistring& name) const
{
    return GetSchema().FindTableAlias(name);
}

// The name stays empty if the catalogue does not fill it in.
unistring DBTableAliasCatalog::GetName(uint64_t alias) const
{
    unistring out;
    GetCatalog().GetMemberName(HBAbstractKey::Serial(alias), out);
    return out;
}

uint64_t DBTableAliasCatalog::GetBaseTable(uint64_t alias) const
{
    return GetSchema().GetAliasTable(alias);
}

DBFieldCatalog DBTableAliasCatalog::GetFieldCatalog(uint64_t alias) const
{
    return GetSchema().GetFieldCatalog(GetBaseTable(alias));
}

// The test for 0 comes first, so that an unknown occurrence does not match a key built from table
// 0.
bool DBTableAliasCatalog::IsFieldCatalogOf(uint64_t alias, const HBAbstractKey& catalogKey) const
{
    const uint64_t table = GetBaseTable(alias);
    return table != 0 && catalogKey == DBCatalogKeys::Fields(table);
}

}
