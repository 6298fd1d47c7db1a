/*
 * Shows the fields of one table with a privilege set's access to each, and lets the user change
 * it. The list data supplies the text of the rows, and the dialog reads and writes the access
 * behind them. Both treat the default row apart, since its level is kept in the table's access and
 * not under a field key. Changes go straight into the shared privilege set.
 */
#include "FieldPrivilegesDialog.h"
#include "PrivilegeLevelNames.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

FieldPrivilegesListData::FieldPrivilegesListData(Vireo::DBFieldCatalog catalog, Vireo::DBPrivileges& set,
    const Vireo::HBAbstractKey& table)
    : m_catalog(std::move(catalog)), m_set(set), m_table(table)
{
    // Called in the body, when m_catalog is already in place for MakeIterator to read.
    RebuildList();
}

Vireo::unistring FieldPrivilegesListData::GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const
{
    // Columns are told apart by the identifiers 2 and 1000 that AddColumns passes, not by their
    // positions 0 and 1. Another column gives empty text.
    Vireo::unistring text;
    if (column == 2)
        m_catalog.GetMemberName(key, text);
    else if (column == 1000)
        text = GetFieldAccessLevelName(m_set.GetFieldAccess(m_table, key));
    return text;
}

Vireo::unistring FieldPrivilegesListData::GetDefaultText(int column) const
{
    if (column == 2)
        return Vireo::DBResource::GetResourceString(129, 1008);
    if (column == 1000)
        return GetFieldAccessLevelName(m_set.GetTableAccess(m_table).GetDefaultFieldAccessLevel());
    return {};
}

MAC_BEGIN_MESSAGE_MAP(FieldPrivilegesDialog, CTNDialog)
MAC_ON_COMMAND(FieldPrivilegesDialog::kSelectAll, OnSelectAllButton)
MAC_ON_LIST_SELCHANGE(MemberPrivilegesDialog::kList, OnListChanged)
MAC_ON_COMMAND_RANGE(FieldPrivilegesDialog::kAccessFirst, FieldPrivilegesDialog::kAccessLast, OnAccessButton)
MAC_END_MESSAGE_MAP()

FieldPrivilegesDialog::FieldPrivilegesDialog(Vireo::DBPrivileges& set, const Vireo::HBAbstractKey& table)
    : MemberPrivilegesDialog(kTemplate, set, { 0, 0, false }), m_table(table),
      m_list(PrivilegesFileUser(set).GetSchema().GetFieldCatalog(table.GetSerialKeyValue()), set, table)
{
}

FieldPrivilegesDialog::~FieldPrivilegesDialog() = default;

void FieldPrivilegesDialog::BeforeInit()
{
    Vireo::unistring name;
    PrivilegesFileUser(m_set).GetSchema().GetTableCatalog().GetMemberName(m_table, name);
    ParamText(name, {}, {}, {});
}

void FieldPrivilegesDialog::AddColumns(CMacListCtrl& list)
{
    list.InsertColumn(0, Vireo::DBResource::GetResourceString(329, 1655), kListAlignLeft, 40, 2, 0);
    list.InsertColumn(1, Vireo::DBResource::GetResourceString(329, 1656), kListAlignLeft, 200, 1000, 0);
}

Vireo::DBAccessLevel FieldPrivilegesDialog::GetItemAccess(int row, int) const
{
    // The default row has no field key to look up, so it is tested before GetItemKey.
    if (m_list.IsDefaultRow(row))
        return m_set.GetTableAccess(m_table).GetDefaultFieldAccessLevel();
    return m_set.GetFieldAccess(m_table, m_list.GetItemKey(row));
}

void FieldPrivilegesDialog::SetItemAccess(int row, Vireo::DBAccessLevel level, int)
{
    if (!m_list.IsDefaultRow(row)) {
        m_set.SetFieldAccess(m_table, m_list.GetItemKey(row), level);
        return;
    }
    // The table's access is read whole, changed in one level and stored again, which keeps its
    // other settings.
    Vireo::DBAccess access = m_set.GetTableAccess(m_table);
    access.SetDefaultFieldAccessLevel(level);
    m_set.SetTableAccess(m_table, access);
}
