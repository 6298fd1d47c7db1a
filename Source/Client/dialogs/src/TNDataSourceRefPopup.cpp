#include "dialogs/TNDataSourceRefPopup.h"

#include "Stratum/DBFileReference.h"

MAC_IMPLEMENT_DYNCREATE(TNDataSourceRefPopup, TNCatalogPopup)

bool TNDataSourceRefPopup::OffersMember(const Vireo::HBAbstractKey& key) const
{
    return !m_disableForeign || !m_catalog
        || Vireo::DBFileReference::GetKindOf(*m_catalog, key) != Vireo::DBFileReference::kOdbc;
}
