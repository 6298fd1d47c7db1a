/*
 * Answers questions about one table occurrence by turning its key into the base table's field
 * catalog or into a row set over its records. Lookups return false or 0 when nothing matches, and
 * the field and record lookups then leave their output arguments as they were. Field results carry
 * the occurrence key, not the base table key, so they can be compared with the occurrence passed
 * in later.
 */
#include "OMTable.h"

#include "Stratum/DBCursor.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

namespace {

// Fields belong to the base table, so two occurrences of one table share a catalog. Callers test
// GetAliasTable for 0 before coming here, as this does not.
Vireo::DBFieldCatalog Fields(Vireo::DBFileUser& file, uint64_t table)
{
    Vireo::DBSchema& schema = file.GetSchema();
    return schema.GetFieldCatalog(schema.GetAliasTable(table));
}

short MaxRepetitions(Vireo::DBFileUser& file, uint64_t table, uint64_t field)
{
    return Vireo::DBField(file, file.GetSchema().GetAliasTable(table), Vireo::HBAbstractKey::Serial(field))
        .GetMaxRepetitions();
}

}

bool OMTable::GetTableName(Vireo::DBFileUser& file, uint64_t table, Vireo::unistring& name)
{
    // GetMemberName returns nonzero on failure, hence the negation.
    return !file.GetSchema().GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(table), name);
}

int32_t OMTable::GetFieldCount(Vireo::DBFileUser& file, uint64_t table)
{
    if (!file.GetSchema().GetAliasTable(table))
        return 0;
    return Fields(file, table).GetMemberCount(false);
}

bool OMTable::GetNamedField(Vireo::DBFileUser& file, uint64_t table, const Vireo::unistring& name,
    Vireo::DBFieldSpec& spec, short& maxRepetitions)
{
    if (!file.GetSchema().GetAliasTable(table))
        return false;
    const Vireo::HBAbstractKey key = Fields(file, table).FindByName(name);
    // Either special key means that no field has this name.
    if (key == Vireo::KUnknown || key == Vireo::KNull)
        return false;
    spec = { table, key.GetSerialKeyValue(), 1 };
    maxRepetitions = MaxRepetitions(file, table, spec.field);
    return true;
}

bool OMTable::GetIndexedField(Vireo::DBFileUser& file, uint64_t table, short n, Vireo::DBFieldSpec& spec,
    short& maxRepetitions)
{
    if (!file.GetSchema().GetAliasTable(table))
        return false;
    const Vireo::HBAbstractKey key = Fields(file, table).MakeFieldIterator()->GetIndexedMember(n);
    if (key == Vireo::KUnknown)
        return false;
    // The spec starts at repetition 1; the field's maximum is reported separately.
    spec = { table, key.GetSerialKeyValue(), 1 };
    maxRepetitions = MaxRepetitions(file, table, spec.field);
    return true;
}

int32_t OMTable::GetFieldIndex(Vireo::DBFileUser& file, uint64_t table, const Vireo::DBFieldSpec& spec,
    short& maxRepetitions)
{
    // A field reached through another occurrence is refused even when both occurrences share a
    // base table.
    if (spec.alias != table || !file.GetSchema().GetAliasTable(table))
        return 0;
    // This order can differ from the default iterator of GetIndexedField, so the index returned
    // need not be the n that finds the same field there.
    const int32_t index = Fields(file, table)
                              .MakeFieldIterator(Vireo::DBCatalog::kByCustomOrder)
                              ->GetIndexByKey(Vireo::HBAbstractKey::Serial(spec.field));
    if (index)
        maxRepetitions = MaxRepetitions(file, table, spec.field);
    return index;
}

bool OMTable::VerifyFieldKey(Vireo::DBFileUser& file, uint64_t table, const Vireo::DBFieldSpec& spec,
    short& maxRepetitions)
{
    // The order of the tests matters: the catalog is only asked for once the occurrence is known
    // to have a base table.
    if (spec.alias != table || !file.GetSchema().GetAliasTable(table)
        || !Fields(file, table).MemberExists(Vireo::HBAbstractKey::Serial(spec.field)))
        return false;
    maxRepetitions = MaxRepetitions(file, table, spec.field);
    return true;
}

int64_t OMTable::GetRecordCount(Vireo::DBFileUser& file, uint64_t table)
{
    Vireo::DBTableProxy proxy(file, table);
    return proxy.IsValid() ? proxy.GetRowCount() : 0;
}

bool OMTable::GetIndexedRecord(Vireo::DBFileUser& file, uint64_t table, int64_t n, uint64_t& record)
{
    Vireo::DBTableProxy proxy(file, table);
    Vireo::DBRowSetPtr all;
    // A nonzero return from All means there is no row set to put a cursor on.
    if (Vireo::DBRowSet::All(proxy, all))
        return false;
    Vireo::DBCursor cursor(all);
    // The move must succeed and also leave the cursor on a row before its ID is read.
    if (!cursor.SetRowOffset(n) || !cursor.IsValid())
        return false;
    record = cursor.GetRowID();
    return true;
}

bool OMTable::VerifyRecordKey(Vireo::DBFileUser& file, uint64_t table, uint64_t record)
{
    Vireo::DBTableProxy proxy(file, table);
    // A record ID of 0 is turned down without a lookup.
    return proxy.IsValid() && record && proxy.RecordExists(record);
}

int64_t OMTable::GetCellCount(Vireo::DBFileUser& file, uint64_t table)
{
    // The product is computed in 64 bits because the record count is: 300 fields by 10,000,000
    // records gives 3,000,000,000, too large for int32_t.
    return GetFieldCount(file, table) * GetRecordCount(file, table);
}
