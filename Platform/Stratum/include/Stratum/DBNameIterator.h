#pragma once

#include "Stratum/DBCatalog.h"

#include <memory>

namespace Vireo {

// Members of a catalogue in name order (table occurrences, the fields of a
// table, custom functions). Next answers false after the last.
class DBNameIterator {
public:
    explicit DBNameIterator(const DBCatalog& catalog);
    bool Next(HBAbstractKey& key, unistring& name);
    void Reset() { m_it->Reset(); }

private:
    const DBCatalog* m_catalog;
    std::unique_ptr<DBCatalog::DBMemberIterator> m_it;
};

}
