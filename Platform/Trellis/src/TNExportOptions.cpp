/*
 * Converts between plain field IDs and export entries; entries made from IDs carry alias 0 and no
 * summary grouping.
 */
#include "Trellis/TNExportOptions.h"

namespace Vireo {

void TNExportOptions::SetFields(const std::vector<uint64_t>& fields)
{
    entries.clear();
    for (uint64_t field : fields)
        entries.push_back({ DBFieldSpec { 0, field, 1 }, {} });
}

// Returns the bare IDs in entry order, leaving out occurrences and groupings.
std::vector<uint64_t> TNExportOptions::FieldIds() const
{
    std::vector<uint64_t> ids;
    ids.reserve(entries.size());
    for (const Entry& entry : entries)
        ids.push_back(entry.field.field);
    return ids;
}

}
