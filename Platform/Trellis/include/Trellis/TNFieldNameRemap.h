#pragma once

#include "Plinth/unistring.h"

#include <map>
#include <utility>

namespace Vireo {

class DBCatalog;

// Fields that took another name in the destination, by source table and
// field name; over the destination's table occurrences.
class TNFieldNameRemap {
public:
    explicit TNFieldNameRemap(const DBCatalog* occurrences = nullptr) : m_occurrences(occurrences) {}

    const DBCatalog* GetOccurrences() const { return m_occurrences; }
    void Add(const unistring& table, const unistring& from, const unistring& to) { m_names[{ table, from }] = to; }
    const unistring& Map(const unistring& table, const unistring& name) const
    {
        auto it = m_names.find({ table, name });
        return it == m_names.end() ? name : it->second;
    }

private:
    const DBCatalog* m_occurrences;
    std::map<std::pair<unistring, unistring>, unistring> m_names;
};

}
