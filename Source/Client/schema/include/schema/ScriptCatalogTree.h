#pragma once

#include "schema/CatalogTree.h"

namespace Vireo {
class TNScriptCatalog;
}

// The folder tree of a file's scripts.
class ScriptCatalogTree : public CatalogTree {
public:
    // The catalogue outlives the tree; null gives an empty tree.
    explicit ScriptCatalogTree(const Vireo::TNScriptCatalog* catalog) : m_catalog(catalog) {}
    const Vireo::TNScriptCatalog* GetCatalog() const { return m_catalog; }

protected:
    const Vireo::TNCatalogOrder* GetOrder() const override;
    Vireo::unistring GetMemberName(uint32_t key) const override;
    bool IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const override;

private:
    const Vireo::TNScriptCatalog* m_catalog;
};
