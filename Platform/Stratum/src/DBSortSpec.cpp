/*
 * Finds entries of a sort order and checks that the order can be applied to the records of a table
 * occurrence. Validate stops at the first entry that fails.
 */
#include "Stratum/DBSortSpec.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

namespace Vireo {

// Levels count from 1, so 0 can mean that the field is not sorted by.
int DBSortSpec::FindEntryLevel(uint64_t field, uint64_t alias) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].field == field && m_entries[i].alias == alias)
            return int(i + 1);
    return 0;
}

DBError DBSortSpec::Validate(const DBTableProxy& proxy) const
{
    for (const auto& e : m_entries) {
        // An entry with alias 0, or with the proxy's own, sorts by a field of the records
        // themselves; another alias needs a relationship path from the proxy's occurrence.
        const bool related = e.alias && e.alias != proxy.GetAlias();
        const DBTableProxy target(proxy.GetFileUser(), related ? e.alias : proxy.GetAlias());
        if (!target.IsValid())
            return DBError(DBErr::kTableMissing);
        if (related && proxy.GetFileUser().GetSchema().RelationshipPath(proxy.GetAlias(), e.alias).empty())
            return target.FieldError(DBErr::kValidation, e.field, 1);
        DBFieldDefinition def;
        if (DBError err = target.GetFieldDefinition(e.field, def))
            return err;
        if (!def.IsStored() || def.dataType == DBDataType::kContainer || e.summaryField || e.order < kAscending
            || e.order > kByValueList)
            return target.FieldError(DBErr::kValidation, e.field, 1);
        std::vector<unistring> values;
        if (e.order == kByValueList && proxy.GetFileUser().GetSchema().GetValueListValues(e.valueList, values))
            return target.FieldError(DBErr::kValidation, e.field, 1);
    }
    return {};
}

}
