#pragma once

#include "importexport/DBCatalogMemberExList.h"
#include "Stratum/DBError.h"

namespace Vireo {
class TNFileUser;
class TNThemeCatalog;
}

// Themes of a file; a list that chooses its file (Select) then lets the
// user tick its themes.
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
    bool ContinueOnCreationError(const Vireo::Error& error) const override { return error.Code() != Vireo::DBErr::kCancelled; }
    std::unique_ptr<Vireo::DBCatalogMemberEx> CreateMemberEx() override;
    Vireo::DBCatalog* GetCatalog() const override;
    bool ImportPossible() const override;
    bool SelectMembers(Vireo::DBCatalog* catalog) override;

private:
    void AddThemes(const KeyList& keys);
    Vireo::TNThemeCatalog* Themes() const;
};
