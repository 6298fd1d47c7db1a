#include "scripting/OMTable.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

bool OMTable::GetTableName(Vireo::DBFileUser& file, uint64_t table, Vireo::unistring& name)
{
    return !file.GetSchema().GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(table), name);
}

int32_t OMTable::GetFieldCount(Vireo::DBFileUser& file, uint64_t table)
{
    Vireo::DBSchema& schema = file.GetSchema();
    return int32_t(schema.GetFields(schema.GetAliasTable(table)).size());
}

int64_t OMTable::GetRecordCount(Vireo::DBFileUser& file, uint64_t table)
{
    Vireo::DBTableProxy proxy(file, table);
    return proxy.IsValid() ? proxy.GetRowCount() : 0;
}

int64_t OMTable::GetCellCount(Vireo::DBFileUser& file, uint64_t table)
{
    return GetFieldCount(file, table) * GetRecordCount(file, table);
}
