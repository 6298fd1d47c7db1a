/*
 * Listens to catalogue changes for as long as the list data lives and passes on only those of the
 * catalogue shown.
 */
#include "dialogs/TNCatalogMemberListData.h"

#include "framework/CatalogChangeBroadcaster.h"
#include "Stratum/DBCatalog.h"
#include "Trellis/TNFileUser.h"

TNCatalogMemberListData::TNCatalogMemberListData(CMacListCtrl* control) : XListDataSpec(control)
{
    CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
}

TNCatalogMemberListData::~TNCatalogMemberListData()
{
    CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this);
}

void TNCatalogMemberListData::OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey& member)
{
    // File and catalogue key must both match, since a key alone does not tell which file it
    // belongs to.
    if (!m_catalog || &file.GetFile() != &m_catalog->GetFile() || m_catalog->GetCatalogKey() != catalog)
        return;
    OnCatalogChange(member);
}
