#pragma once

#include "Trellis/ItemEx.h"

#include "Stratum/DBCatalog.h"

#include <initializer_list>

namespace Vireo {

class ItemImportEventLogger;

// A member of a catalogue as one side of an exchange. A destination item
// has no key until Create made its member.
class DBCatalogMemberEx : public ItemEx {
public:
    DBCatalogMemberEx(const HBAbstractKey& key, ItemImportEventLogger* logger) : m_key(key), m_logger(logger) {}

    virtual DBCatalog& GetCatalog() const = 0;
    const HBAbstractKey& GetKey() const { return m_key; }
    bool IsValid() const override { return m_key != KUnknown && GetCatalog().MemberExists(m_key); }
    unistring GetName() const override;

protected:
    void SetKey(const HBAbstractKey& key) { m_key = key; }
    ItemImportEventLogger* GetLogger() const { return m_logger; }
    // The name is the item's name in the logger's lines while it is made.
    void LogRenamed(const unistring& name, const unistring& newName) const;
    void LogError(const Error& error, const unistring& detail = {}) const;

private:
    HBAbstractKey m_key;
    ItemImportEventLogger* m_logger;
};

// The name, or the name with " 2", " 3", ... when a member of one of the
// catalogues has it (case-insensitive), cut to the longest name.
unistring DBCatalogMemberExMakeUniqueName(const unistring& name, std::initializer_list<const DBCatalog*> catalogs);

}
