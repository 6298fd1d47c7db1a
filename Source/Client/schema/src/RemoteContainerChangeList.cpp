/*
 * Reduces the collected field changes to container fields in tables that have records, and names
 * each by its table's first alias.
 */
#include "schema/RemoteContainerChangeList.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNFileUser.h"

void RemoteContainerChangeList::GetPrunedList(std::vector<Vireo::DBFieldSpec>& out) const
{
    out.clear();
    Vireo::DBSchema& schema = m_schema ? *m_schema : m_file.GetSchema();
    for (const auto& [table, field] : m_fields) {
        Vireo::DBFieldDefinition def;
        // A true result is an error, so a field whose definition cannot be read is skipped as
        // well.
        if (schema.GetFieldDefinition(table, field, def) || def.dataType != Vireo::DBDataType::kContainer)
            continue;
        const uint64_t first = schema.GetFirstTableAlias(table);
        if (first && Vireo::DBTableProxy(m_file, first).GetRowCount() > 0)
            out.push_back({ first, field });
    }
}

void DisplayDataTransferUIIfNeeded(const Vireo::DBFileUser&) {}
