/*
 * Looks up the name of a catalog member, passes renames and errors to a logger if there is one,
 * and makes names that are free in several catalogs at once.
 */
#include "Trellis/DBCatalogMemberEx.h"

#include "Trellis/ItemImportEventLogger.h"

#include <string>

namespace Vireo {

unistring DBCatalogMemberEx::GetName() const
{
    unistring name;
    // A failed lookup gives the empty name, just as an unknown key does, so callers cannot tell
    // the two apart.
    if (m_key == KUnknown || GetCatalog().GetMemberName(m_key, name))
        return {};
    return name;
}

void DBCatalogMemberEx::LogRenamed(const unistring& name, const unistring& newName) const
{
    if (m_logger)
        m_logger->LogItemImportedAs(name, newName);
}

void DBCatalogMemberEx::LogError(const Error& error, const unistring& detail) const
{
    if (m_logger)
        m_logger->LogError(error, detail);
}

unistring DBCatalogMemberExMakeUniqueName(const unistring& name, std::initializer_list<const DBCatalog*> catalogs)
{
    const size_t longest = size_t(DBCatalog::GetMaxNameLen());
    auto taken = [&](const unistring& candidate) {
        // Null entries in the list are skipped; a name found in one catalog is taken for them all.
        for (const DBCatalog* catalog : catalogs)
            if (catalog && catalog->FindByName(candidate) != KUnknown)
                return true;
        return false;
    };
    unistring base = name.size() > longest ? unistring(name.str().substr(0, longest)) : name;
    if (!taken(base))
        return base;
    for (int n = 2;; ++n) {
        const std::u16string suffix = unistring::FromUTF8(" " + std::to_string(n)).str();
        // Cut from base on each round, so suffixes do not pile up: "Name", "Name 2", "Name 3".
        // With a limit of 100, the suffix " 12" leaves 97 units for the stem.
        std::u16string stem = base.str().substr(0, longest - suffix.size());
        unistring candidate(stem + suffix);
        if (!taken(candidate))
            return candidate;
    }
}

}
