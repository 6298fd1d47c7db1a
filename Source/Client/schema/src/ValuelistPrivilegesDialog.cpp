/*
 * Shows the access level of each value list in a privilege set, plus a default row, and lets the
 * levels be edited. The list data object supplies the texts, while the dialog reads and writes
 * levels through GetItemAccess and SetItemAccess. Both are given the same privilege set and the
 * texts are computed on request, so a new level appears once its row's text is asked for again.
 */
#include "schema/ValuelistPrivilegesDialog.h"
#include "PrivilegeLevelNames.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBValueListCatalog.h"
#include "Trellis/TNFileUser.h"

ValuelistPrivilegesListData::ValuelistPrivilegesListData(Vireo::DBValueListCatalog& catalog, Vireo::DBPrivileges& set)
    : m_catalog(catalog), m_set(set)
{
    RebuildList();
}

CatalogItemListData::KeyList ValuelistPrivilegesListData::MakeIterator() const { return KeysOf(m_catalog); }

bool ValuelistPrivilegesListData::IsCatalog(const Vireo::HBAbstractKey& catalog) const
{
    return catalog == m_catalog.GetCatalogKey();
}

Vireo::unistring ValuelistPrivilegesListData::GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const
{
    Vireo::unistring text;
    // Columns are told apart by the numbers 2 for the name and 1000 for the access level.
    // AddColumns passes the same numbers, so they must be changed together; any other number gives
    // an empty text.
    if (column == 2)
        m_catalog.GetMemberName(key, text);
    else if (column == 1000)
        text = GetValuelistAccessLevelName(Vireo::DBValueListCatalog::GetPrivileges(m_set, key));
    return text;
}

Vireo::unistring ValuelistPrivilegesListData::GetDefaultText(int column) const
{
    // The default row has no value list behind it, so its name comes from a string resource and
    // its level from the set's default.
    if (column == 2)
        return Vireo::DBResource::GetResourceString(129, 1009);
    if (column == 1000)
        return GetValuelistAccessLevelName(Vireo::DBValueListCatalog::GetDefaultPrivileges(m_set));
    return {};
}

// One handler serves the whole range from kAccessFirst to kAccessLast, so a control given an ID
// between them would reach it too.
MAC_BEGIN_MESSAGE_MAP(ValuelistPrivilegesDialog, CTNDialog)
MAC_ON_COMMAND(ValuelistPrivilegesDialog::kSelectAll, OnSelectAllButton)
MAC_ON_LIST_SELCHANGE(MemberPrivilegesDialog::kList, OnListChanged)
MAC_ON_COMMAND_RANGE(ValuelistPrivilegesDialog::kAccessFirst, ValuelistPrivilegesDialog::kAccessLast, OnAccessButton)
MAC_END_MESSAGE_MAP()

ValuelistPrivilegesDialog::ValuelistPrivilegesDialog(Vireo::DBPrivileges& set)
    : MemberPrivilegesDialog(kTemplate, set, { Vireo::DBPrivileges::kValueListsCreate, kCreateCheck, true }),
      m_list(PrivilegesFileUser(set).GetSchema().GetValueListCatalog(), set)
{
}

ValuelistPrivilegesDialog::~ValuelistPrivilegesDialog() = default;

void ValuelistPrivilegesDialog::AddColumns(CMacListCtrl& list)
{
    list.InsertColumn(0, Vireo::DBResource::GetResourceString(329, 1644), kListAlignLeft, 40, 2, 0);
    list.InsertColumn(1, Vireo::DBResource::GetResourceString(329, 1647), kListAlignLeft, 270, 1000, 0);
}

Vireo::DBAccessLevel ValuelistPrivilegesDialog::GetItemAccess(int row, int) const
{
    // The default row is tested first because it stands for no single value list and is stored
    // apart from the levels kept by key.
    if (m_list.IsDefaultRow(row))
        return Vireo::DBValueListCatalog::GetDefaultPrivileges(m_set);
    return Vireo::DBValueListCatalog::GetPrivileges(m_set, m_list.GetItemKey(row));
}

void ValuelistPrivilegesDialog::SetItemAccess(int row, Vireo::DBAccessLevel level, int)
{
    // This must branch just as GetItemAccess does, so that a level is read back from the place it
    // was written to.
    if (m_list.IsDefaultRow(row))
        Vireo::DBValueListCatalog::SetDefaultPrivileges(m_set, level);
    else
        Vireo::DBValueListCatalog::SetPrivileges(m_set, m_list.GetItemKey(row), level);
}
