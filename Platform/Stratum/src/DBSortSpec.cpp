#include "Stratum/DBSortSpec.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

namespace Vireo {

int DBSortSpec::FindEntryLevel(uint64_t field) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].field == field)
            return int(i + 1);
    return 0;
}

DBError DBSortSpec::Validate(const DBTableProxy& proxy) const
{
    for (const auto& e : m_entries) {
        DBFieldDefinition def;
        if (DBError err = proxy.GetFieldDefinition(e.field, def))
            return err;
        if (!def.IsStored() || def.dataType == DBDataType::kContainer || e.summaryField || e.order < kAscending
            || e.order > kByValueList)
            return proxy.FieldError(DBErr::kValidation, e.field, 1);
        std::vector<unistring> values;
        if (e.order == kByValueList && proxy.GetFileUser().GetSchema().GetValueListValues(e.valueList, values))
            return proxy.FieldError(DBErr::kValidation, e.field, 1);
    }
    return {};
}

}
