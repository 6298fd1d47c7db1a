#pragma once

#include "Trellis/DBCatalogMemberEx.h"

#include "Stratum/DBField.h"

namespace Vireo {

class DBSchema;
class TNFieldNameRemap;

// A field of a base table. Create makes the field with the source's name
// (another on a clash, kept in the name map), kind, type and options; Read
// then sets the formulas and the summarised field, which may name fields
// made after it. A formula that does not hold in the destination is left
// out and logged.
class DBFieldEx : public DBCatalogMemberEx {
public:
    DBFieldEx(DBSchema& schema, uint64_t table, const HBAbstractKey& key, TNFieldNameRemap* names = nullptr,
        ItemImportEventLogger* logger = nullptr);

    DBCatalog& GetCatalog() const override { return m_catalog; }
    Error Create(const ItemEx& source) override;
    Error Read(const ItemEx& source) override;
    Error Delete() override;

    uint64_t GetTable() const { return m_table; }
    uint64_t GetField() const { return GetKey().GetSerialKeyValue(); }
    DBSchema& GetSchema() const { return *m_schema; }
    Error GetDefinition(DBFieldDefinition& out) const;
    unistring GetTableName() const;

private:
    DBSchema* m_schema;
    uint64_t m_table;
    mutable DBFieldCatalog m_catalog;
    TNFieldNameRemap* m_names;
};

}
