#pragma once

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vireo {

class DBCatalog;
class DBFile;

// The names of a catalogue's members, read in one query and kept. Each
// update reads again only the names made or changed since, and drops those
// of members no longer listed.
class DBMemberNames {
public:
    explicit DBMemberNames(const DBCatalog& catalog);
    // Names are kept for a local file only: a host's changes by other
    // sessions leave no stamp to check.
    static bool CanKeep(const DBCatalog& catalog);

    // Brings the names up to the file as it is; members is every member of
    // the catalogue (an iterator's keys), so that deleted ones are dropped.
    DBError Update(const std::vector<HBAbstractKey>& members);
    // The member's name as last updated, null when unknown.
    const unistring* Find(const HBAbstractKey& member) const;
    // True while nothing was written to the file since the last update.
    bool IsCurrent() const;
    // True when catalog is the catalogue of the same file these names are of.
    bool IsOf(const DBCatalog& catalog) const;
    size_t GetCount() const { return m_names.size(); }

private:
    DBError Read(bool all);

    const DBCatalog* m_catalog;
    const DBFile* m_file;
    std::vector<uint8_t> m_key;
    std::unordered_map<uint64_t, unistring> m_names;
    // The highest change number read; a rename takes one above every other.
    int64_t m_modified = -1;
    int64_t m_stamp = -1;
    int64_t m_rollbacks = -1;
};

}
