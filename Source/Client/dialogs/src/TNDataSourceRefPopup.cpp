/*
 * A popup of data source references whose define item opens the dialog that manages them and then
 * selects the outcome.
 */
#include "dialogs/TNDataSourceRefPopup.h"

#include "schema/CManageDataSourcesDlog.h"

#include "Stratum/DBFileReference.h"
#include "Stratum/DBFileUser.h"

MAC_IMPLEMENT_DYNCREATE(TNDataSourceRefPopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kManageDataSources = 1390;

}

TNDataSourceRefPopup::TNDataSourceRefPopup() { SetDefineStringInfo(kStrings, kManageDataSources); }

bool TNDataSourceRefPopup::OffersMember(const Vireo::HBAbstractKey& key) const
{
    // ODBC references are held back only while foreign items are disabled.
    return !m_disableForeign || !m_catalog
        || Vireo::DBFileReference::GetKindOf(*m_catalog, key) != Vireo::DBFileReference::kOdbc;
}

bool TNDataSourceRefPopup::IsDefineEnabled() const
{
    return m_catalog && m_fileUser && m_fileUser->HasGlobalAccess() && !m_catalog->IsOpen();
}

void TNDataSourceRefPopup::OnMenuChanged(const Vireo::HBAbstractKey& previous)
{
    auto* references = dynamic_cast<Vireo::DBFileRefCatalog*>(m_catalog);
    if (!references || !IsDefineSelected())
        return;
    CManageDataSourcesDlog dialog(*references, previous, m_fileUser);
    const bool confirmed = dialog.DoModal() == 1;
    // The dialog may have changed the references, and SetSelectByKey searches the list made by the
    // rebuild.
    RebuildMenu();
    const Vireo::HBAbstractKey& result = dialog.GetSelectionResult();
    // A result is taken only if it was confirmed, exists and is offered; otherwise the previous
    // reference is selected again.
    const bool offered = confirmed && result != Vireo::KUnknown && references->MemberExists(result) && OffersMember(result);
    SetSelectByKey(offered ? result : previous);
}
