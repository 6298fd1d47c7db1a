/*
 * Edits the layout access held in a privilege set, through a list with a row per layout plus a
 * default row and two radio groups: group 0 for the layout itself, group 1 for its records. The
 * list data reads its text from the same set the dialog writes to, so a redrawn row shows the new
 * level. A click goes to the base's ApplyLevel, which comes back to GetItemAccess and
 * SetItemAccess for the rows concerned.
 */
#include "schema/LayoutPrivilegesDialog.h"
#include "PrivilegeLevelNames.h"
#include "schema/ScriptPrivilegesDialog.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Stratum/DBResource.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"

LayoutPrivilegesListData::LayoutPrivilegesListData(Vireo::TNLayoutCatalog& catalog, Vireo::DBPrivileges& set)
    : m_catalog(catalog), m_set(set)
{
    RebuildList();
}

CatalogItemListData::KeyList LayoutPrivilegesListData::MakeIterator() const
{
    // Keys keep the catalogue's own order; members with no layout behind them get no row.
    KeyList keys;
    for (uint32_t key : m_catalog.GetOrder().MemberKeys())
        if (m_catalog.GetLayout(key))
            keys.push_back(Vireo::HBAbstractKey::Serial(key));
    return keys;
}

bool LayoutPrivilegesListData::IsCatalog(const Vireo::HBAbstractKey& catalog) const { return catalog == Vireo::KLayoutDefs; }

Vireo::unistring LayoutPrivilegesListData::GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const
{
    const auto id = uint32_t(key.GetSerialKeyValue());
    auto layout = m_catalog.GetLayout(id);
    if (!layout)
        return {};
    Vireo::DBAccessLevel level = 0, records = 0;
    Vireo::TNLayoutCatalog::GetPrivileges(m_set, id, level, records);
    // These are the ids AddColumns gives its columns, not positions: the folder name, 1003, is the
    // second column on screen.
    switch (column) {
    case 2: return layout->GetName();
    case 1000: return GetLayoutAccessLevelName(level);
    case 1001: return GetLayoutAccessLevelName(records);
    case 1002: return layout->GetTableAliasKey();
    case 1003: return ContainingFolderName(m_catalog.GetOrder(), id);
    default: return {};
    }
}

Vireo::unistring LayoutPrivilegesListData::GetDefaultText(int column) const
{
    Vireo::DBAccessLevel level = 0, records = 0;
    Vireo::TNLayoutCatalog::GetDefaultPrivileges(m_set, level, records);
    // The default row stands for no single layout, so the table and folder columns (1002 and 1003)
    // stay empty.
    switch (column) {
    case 2: return Vireo::DBResource::GetResourceString(129, 1006);
    case 1000: return GetLayoutAccessLevelName(level);
    case 1001: return GetLayoutAccessLevelName(records);
    default: return {};
    }
}

MAC_BEGIN_MESSAGE_MAP(LayoutPrivilegesDialog, CTNDialog)
MAC_ON_COMMAND(LayoutPrivilegesDialog::kSelectAll, OnSelectAllButton)
MAC_ON_LIST_SELCHANGE(MemberPrivilegesDialog::kList, OnLayoutList)
MAC_ON_COMMAND_RANGE(LayoutPrivilegesDialog::kLayoutFirst, LayoutPrivilegesDialog::kLayoutLast, OnLayAccessClicked)
MAC_ON_COMMAND_RANGE(LayoutPrivilegesDialog::kRecordFirst, LayoutPrivilegesDialog::kRecordLast, OnDataAccessClicked)
MAC_END_MESSAGE_MAP()

LayoutPrivilegesDialog::LayoutPrivilegesDialog(Vireo::DBPrivileges& set)
    : MemberPrivilegesDialog(kTemplate, set, { Vireo::DBPrivileges::kLayoutsCreate, kCreateCheck, true }),
      m_list(PrivilegesFileUser(set).GetLayoutCatalog(), set)
{
}

LayoutPrivilegesDialog::~LayoutPrivilegesDialog() = default;

void LayoutPrivilegesDialog::AddColumns(CMacListCtrl& list)
{
    const auto title = [](int16_t index) { return Vireo::DBResource::GetResourceString(329, index); };
    list.InsertColumn(0, title(1637), kListAlignLeft, 40, 2, 0);
    list.InsertColumn(1, title(1646), kListAlignLeft, 100, 1003, 0);
    list.InsertColumn(2, title(1638), kListAlignLeft, 100, 1000, 0);
    list.InsertColumn(3, title(1639), kListAlignLeft, 100, 1001, 0);
    list.InsertColumn(4, title(1640), kListAlignLeft, 100, 1002, 0);
}

void LayoutPrivilegesDialog::OnLayoutList()
{
    const bool selected = !m_list.GetSelectedRows().empty();
    ShowGroup(0, selected);
    // Level 1 on all selected rows turns the record buttons off, as OnLayAccessClicked does. A
    // selection with mixed levels gives 0 and leaves them on.
    ShowGroup(1, selected && CommonLevel(0) != 1);
    // ShowGroup clears the choice of a group it disables, so the records level is selected again
    // here and stays visible while the buttons are off.
    if (selected)
        SelectAccessLevel(*this, CommonLevel(1), kRecordFirst);
}

void LayoutPrivilegesDialog::OnLayAccessClicked(uint32_t)
{
    const int r = GetCtlRadioGroup(kLayoutFirst);
    if (r < 0 || r > 2)
        return;
    // The first button gives level 3, the second 2 and the third 1.
    ApplyLevel(0, 3 - r);
    // The third button turns the record buttons off, but the stored records level is kept, so
    // choosing a higher level later brings it back into use.
    for (short id = kRecordFirst; id <= kRecordLast; ++id)
        SetCtlEnable(id, r != 2);
}

void LayoutPrivilegesDialog::OnDataAccessClicked(uint32_t)
{
    const int r = GetCtlRadioGroup(kRecordFirst);
    if (r < 0 || r > 2)
        return;
    ApplyLevel(1, 3 - r);
}

Vireo::DBAccessLevel LayoutPrivilegesDialog::GetItemAccess(int row, int group) const
{
    Vireo::DBAccessLevel level = 0, records = 0;
    if (m_list.IsDefaultRow(row))
        Vireo::TNLayoutCatalog::GetDefaultPrivileges(m_set, level, records);
    else
        Vireo::TNLayoutCatalog::GetPrivileges(m_set, m_list.GetItemKey(row).GetSerialKeyValue(), level, records);
    return group ? records : level;
}

void LayoutPrivilegesDialog::SetItemAccess(int row, Vireo::DBAccessLevel value, int group)
{
    // The set stores both levels in one call, so the one that is not changing is read first and
    // written back. For a row at level 3 and records 1, value 2 with group 1 stores 3 and 2.
    Vireo::DBAccessLevel level = GetItemAccess(row, 0), records = GetItemAccess(row, 1);
    (group ? records : level) = value;
    if (m_list.IsDefaultRow(row))
        Vireo::TNLayoutCatalog::SetDefaultPrivileges(m_set, level, records);
    else
        Vireo::TNLayoutCatalog::SetPrivileges(m_set, m_list.GetItemKey(row).GetSerialKeyValue(), level, records);
}
