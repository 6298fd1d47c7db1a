/*
 * Holds a catalog with the modification count it had when set or last stamped, 0 when there is no
 * catalog.
 */
#include "dialogs/CatalogUIModel.h"

#include "Stratum/DBCatalog.h"

void CatalogUIModel::SetCatalog(const Vireo::DBCatalog* catalog, bool setup, bool buildMenu)
{
    m_catalog = catalog;
    m_modCount = catalog ? catalog->GetModCount() : 0;
    SetupCatalog(setup);
    if (buildMenu)
        RebuildMenu();
}

void CatalogUIModel::StampModCount()
{
    m_modCount = m_catalog ? m_catalog->GetModCount() : 0;
}
