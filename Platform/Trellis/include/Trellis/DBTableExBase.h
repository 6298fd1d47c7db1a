#pragma once

#include "Trellis/DBCatalogMemberEx.h"

namespace Vireo {

class DBSchema;
class TNTableNameRemap;

// A base table with its fields. Create makes the table (with an occurrence
// of the same name) under the source's name, or another one that no table
// or occurrence has, then its fields; Read fills the fields.
class DBTableExBase : public DBCatalogMemberEx {
public:
    DBTableExBase(DBSchema& schema, const HBAbstractKey& key, TNTableNameRemap* names, ItemImportEventLogger* logger);

    DBCatalog& GetCatalog() const override;
    Error Create(const ItemEx& source) override;
    Error Read(const ItemEx& source) override;
    Error Delete() override;

    DBSchema& GetSchema() const { return *m_schema; }
    uint64_t GetTable() const { return GetKey().GetSerialKeyValue(); }
    TNTableNameRemap* GetNameMap() const { return m_names; }
    using DBCatalogMemberEx::GetLogger;

protected:
    virtual Error CreateFields(const DBTableExBase& source) = 0;
    virtual Error ReadFields(const DBTableExBase& source) = 0;

private:
    DBSchema* m_schema;
    TNTableNameRemap* m_names;
};

}
