#pragma once

#include "importexport/DBCatalogMemberExList.h"

namespace Vireo {
class TNFileUser;
class TNThemeCatalog;
}

// Themes of a file. It offers no chooser of its own: a list that chose its
// file (Select) ends there with nothing chosen.
class DBThemeExList : public DBCatalogMemberExList {
public:
    // A source of the themes of the keys (none without keys).
    DBThemeExList(Vireo::TNFileUser& file, const KeyList& keys);
    // An empty destination; the keys of the themes made go to keys out.
    DBThemeExList(Vireo::TNFileUser& file, KeyList* keysOut);
    // A source the user chooses (Select).
    DBThemeExList();
    ~DBThemeExList() override;

    bool IsContainerItemList() const override { return false; }
    unsigned GetItemTypeStrID() const override { return kThemes; }
    bool ContinueOnCreationError(const Vireo::Error& error) const override { return error.Code() != 1; }
    std::unique_ptr<Vireo::DBCatalogMemberEx> CreateMemberEx() override;
    Vireo::DBCatalog* GetCatalog() const override;
    bool ImportPossible() const override;
    bool SelectMembers(Vireo::DBCatalog*) override { return false; }

private:
    Vireo::TNThemeCatalog* Themes() const;
};
