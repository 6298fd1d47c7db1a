#pragma once

#include "Stratum/DBError.h"
#include "Stratum/DBSchema.h"

#include <cstdint>

namespace Vireo {

// One table's field catalogue in a schema being edited: opening it for
// schema editing opens its schema.
class DBSchemaCatalog {
public:
    DBSchemaCatalog(DBSchema& schema, uint64_t table) : m_schema(&schema), m_table(table) {}

    DBSchema& GetSchema() const { return *m_schema; }
    uint64_t GetTable() const { return m_table; }
    DBFieldCatalog GetFieldCatalog() const { return m_schema->GetFieldCatalog(m_table); }
    bool IsOpenForSchemaEditing() const { return m_schema->IsOpen(); }
    DBError OpenForSchemaEditing(bool) { return m_schema->Open(); }

private:
    DBSchema* m_schema;
    uint64_t m_table;
};

}
