#pragma once

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Vireo {
class DBFileUser;
class DBSchema;
class TNFileUser;
}

// The container fields whose storage an edit of the field definitions
// touched; the schema update at the end asks which of them hold data.
class RemoteContainerChangeList {
public:
    RemoteContainerChangeList(Vireo::TNFileUser& file, Vireo::DBSchema* schema) : m_file(file), m_schema(schema) {}

    void AddFieldChangeToList(uint64_t table, uint64_t field) { m_fields.insert({ table, field }); }
    // The recorded fields that are still containers and whose tables hold
    // records, by their table's first occurrence.
    void GetPrunedList(std::vector<Vireo::DBFieldSpec>& out) const;

private:
    Vireo::TNFileUser& m_file;
    Vireo::DBSchema* m_schema;
    std::set<std::pair<uint64_t, uint64_t>> m_fields;
};

// Where a window would show the moving of container data; there is no
// such move here, so nothing is shown.
void DisplayDataTransferUIIfNeeded(const Vireo::DBFileUser& file);
