#pragma once

#include "importexport/ItemExList.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/HBAbstractKey.h"

#include <memory>
#include <vector>

namespace Vireo {
class DBCatalog;
class DBCatalogMemberEx;
class ItemImportEventLogger;
}

// The catalogue side of an exchange: members of one catalogue of a file,
// either read from (a source) or made from another list's items (a
// destination). A destination makes every member first and fills them
// after, so that members may refer to members made after them.
class DBCatalogMemberExList : public ItemExList {
public:
    using KeyList = std::vector<Vireo::HBSerialKey<7>>;

    // file null: the list chooses its source file itself (Select).
    DBCatalogMemberExList(Vireo::DBFileUser* file, KeyList* keysOut);
    ~DBCatalogMemberExList() override;

    Vireo::Error CreateFrom(ItemExList& source) override { return CreateAndOrReadMembers(source, true, true, true); }
    virtual Vireo::Error CreateAndOrReadMembers(ItemExList& source, bool create, bool read, bool deleteIncomplete);
    virtual Vireo::Error CreateDestMembers(ItemExList& source);
    // Whether the members after a failed one are still made.
    virtual bool ContinueOnCreationError(const Vireo::Error& error) const = 0;
    virtual Vireo::Error CreateDestMember(const Vireo::ItemEx& source);
    virtual std::unique_ptr<Vireo::DBCatalogMemberEx> CreateMemberEx() = 0;
    virtual Vireo::Error ReadMembers(ItemExList& source);
    virtual Vireo::Error DeleteIncompleteDestMembers();
    virtual Vireo::DBCatalog* GetCatalog() const = 0;
    // Error 1 when cancelled, 9 when the file is open without full access.
    virtual Vireo::Error SelectAndOpenFile();
    virtual bool ImportPossible() const = 0;
    virtual bool SelectMembers(Vireo::DBCatalog* catalog) = 0;

    Vireo::ItemImportEventLogger* GetItemImportEventLogger();
    Vireo::ItemImportEventLogger* GetLogger() const { return m_logger; }
    // A logger handed down by a parent list.
    void SetLogger(Vireo::ItemImportEventLogger* logger) { m_logger = logger; }
    Vireo::DBFileUser* GetFileUser() const { return m_file.get(); }
    // Lets the user choose a file and its members; false when none came.
    bool Select(Vireo::DBCatalog* catalog);

protected:
    void SetFileUser(Vireo::DBFileUser* file) { m_file = Vireo::DBFileUserPtr(file); }
    Vireo::DBCatalogMemberEx& Member(size_t i) const;

private:
    std::unique_ptr<Vireo::ItemImportEventLogger> m_ownedLogger;
    Vireo::ItemImportEventLogger* m_logger = nullptr;
    KeyList* m_keysOut;
    size_t m_readPosition = 0;
    Vireo::DBFileUserPtr m_file;
    bool m_openedHere = false;
};
