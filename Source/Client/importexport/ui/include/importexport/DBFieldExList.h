#pragma once

#include "importexport/DBCatalogMemberExList.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBFieldCatalog;
class TNFieldNameRemap;
}

// Fields of one base table.
class DBFieldExList : public DBCatalogMemberExList {
public:
    // A source: the fields of the keys, or every field in the catalogue's
    // custom order without keys.
    DBFieldExList(Vireo::DBFileUser& file, uint64_t table, const KeyList* keys);
    // A destination; without a name map it keeps one of its own.
    DBFieldExList(Vireo::DBFileUser& file, uint64_t table, Vireo::TNFieldNameRemap* names, KeyList* keysOut,
        Vireo::ItemImportEventLogger* logger);
    // A source the user chooses (Select).
    DBFieldExList();
    ~DBFieldExList() override;

    bool IsContainerItemList() const override { return false; }
    unsigned GetItemTypeStrID() const override { return kFields; }
    bool ContinueOnCreationError(const Vireo::Error& error) const override;
    std::unique_ptr<Vireo::DBCatalogMemberEx> CreateMemberEx() override;
    Vireo::DBCatalog* GetCatalog() const override;
    bool ImportPossible() const override;
    bool SelectMembers(Vireo::DBCatalog* catalog) override;

private:
    void SetTable(Vireo::DBFileUser& file, uint64_t table);

    std::unique_ptr<Vireo::DBFieldCatalog> m_catalog;
    std::unique_ptr<Vireo::TNFieldNameRemap> m_ownNames;
    Vireo::TNFieldNameRemap* m_names = nullptr;
};
