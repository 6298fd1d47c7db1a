#pragma once

#include <cstdint>

namespace Vireo {
class DBCatalog;
}

// The model of a pop-up or list over the members of one catalogue.
class CatalogUIModel {
public:
    virtual ~CatalogUIModel() = default;

    // Remembers the catalogue and its modification count, hands setup to
    // the derived model's SetupCatalog, and rebuilds the items when asked.
    void SetCatalog(const Vireo::DBCatalog* catalog, bool setup, bool buildMenu);
    const Vireo::DBCatalog* GetCatalog() const { return m_catalog; }
    uint32_t GetModCount() const { return m_modCount; }
    virtual void RebuildMenu() = 0;

protected:
    virtual void SetupCatalog(bool) {}
    // Notes the catalogue's modification count as the list's stamp.
    void StampModCount();

private:
    const Vireo::DBCatalog* m_catalog = nullptr;
    uint32_t m_modCount = 0;
};
