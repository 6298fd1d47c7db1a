#pragma once

#include "Stratum/DBCatalog.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <memory>

namespace Vireo {

class DBFileUser;
class DBSchema;

// The table occurrences of a file as one user sees them, with the field
// catalogue of each occurrence's base table.
class DBTableAliasCatalog {
public:
    explicit DBTableAliasCatalog(DBFileUser& user);

    DBFileUser& GetFileUser() const { return *m_user; }
    DBSchema& GetSchema() const;
    DBCatalog& GetCatalog() const;

    // The occurrences in an ordering of DBCatalog::OrderingID.
    std::unique_ptr<DBCatalog::DBMemberIterator> MakeTableIterator(int16_t ordering = DBCatalog::kByName) const;
    // The occurrence of that name, or 0.
    uint64_t GetKeyByName(const unistring& name) const;
    unistring GetName(uint64_t alias) const;
    uint64_t GetBaseTable(uint64_t alias) const;
    DBFieldCatalog GetFieldCatalog(uint64_t alias) const;
    // True when a notice about the catalogue key concerns the field
    // catalogue of the occurrence.
    bool IsFieldCatalogOf(uint64_t alias, const HBAbstractKey& catalogKey) const;

private:
    DBFileUser* m_user;
};

}
