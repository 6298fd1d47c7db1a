#pragma once

#include "importexport/DBCatalogMemberExList.h"

#include "Trellis/TNFieldNameRemap.h"
#include "Trellis/TNTableNameRemap.h"

// Base tables with their fields.
class DBTableExList : public DBCatalogMemberExList {
public:
    // A source of the tables of the keys.
    DBTableExList(Vireo::DBFileUser& file, const KeyList& keys);
    // An empty destination; the keys of the tables made go to keys out.
    DBTableExList(Vireo::DBFileUser& file, KeyList* keysOut);
    // A source the user chooses (Select).
    DBTableExList();
    ~DBTableExList() override;

    bool IsContainerItemList() const override { return true; }
    unsigned GetItemTypeStrID() const override { return kTables; }
    bool ContinueOnCreationError(const Vireo::Error& error) const override { return error.Code() == 8200; }
    std::unique_ptr<Vireo::DBCatalogMemberEx> CreateMemberEx() override;
    Vireo::DBCatalog* GetCatalog() const override;
    bool ImportPossible() const override;
    bool SelectMembers(Vireo::DBCatalog* catalog) override;

    const Vireo::TNTableNameRemap& GetTableNames() const { return m_tableNames; }
    const Vireo::TNFieldNameRemap& GetFieldNames() const { return m_fieldNames; }

private:
    void AddTables(const KeyList& keys);

    Vireo::TNTableNameRemap m_tableNames;
    Vireo::TNFieldNameRemap m_fieldNames;
};
