/*
 * Supplies the rows and texts of a script privileges list, and reads and writes an access level
 * for each row. The list data turns the script catalog into keys and column texts; the dialog
 * turns a row back into a script key, or recognises the default row, before it touches a level.
 * Both are constructed from the same privileges object, and the level calls on either side go
 * through TNScriptCatalog.
 */
#include "schema/ScriptPrivilegesDialog.h"
#include "PrivilegeLevelNames.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Stratum/DBResource.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"

#include <vector>

// Walks the entries in order with a stack of the folders open at that point. For folder A, folder
// B, end, member 7, the end pops B, so key 7 gives "A". A member outside any folder and a key that
// is not found both give an empty string.
Vireo::unistring ContainingFolderName(const Vireo::TNCatalogOrder& order, uint32_t key)
{
    std::vector<const Vireo::unistring*> folders;
    for (const Vireo::TNCatalogOrder::Entry& entry : order.Entries()) {
        switch (entry.kind) {
        case Vireo::TNCatalogOrder::kFolder: folders.push_back(&entry.name); break;
        case Vireo::TNCatalogOrder::kEndFolder:
            // An end marker with no open folder is skipped, because pop_back on an empty vector is
            // undefined.
            if (!folders.empty())
                folders.pop_back();
            break;
        case Vireo::TNCatalogOrder::kMember:
            // The first match ends the walk, so a key listed twice reports the folder of its first
            // entry.
            if (entry.key == key)
                return folders.empty() ? Vireo::unistring() : *folders.back();
            break;
        default: break;
        }
    }
    return {};
}

ScriptPrivilegesListData::ScriptPrivilegesListData(Vireo::TNScriptCatalog& catalog, Vireo::DBPrivileges& set)
    : m_catalog(catalog), m_set(set)
{
    RebuildList();
}

CatalogItemListData::KeyList ScriptPrivilegesListData::MakeIterator() const
{
    KeyList keys;
    // Rows follow the catalog order. A member key without a script behind it gets no row.
    for (uint32_t key : m_catalog.GetOrder().MemberKeys())
        if (m_catalog.GetScript(key))
            keys.push_back(Vireo::HBAbstractKey::Serial(key));
    return keys;
}

bool ScriptPrivilegesListData::RunsWithFullAccess(const Vireo::HBAbstractKey& key) const
{
    // A key without a script counts as not running with full access, so callers need no check of
    // their own.
    auto script = m_catalog.GetScript(uint32_t(key.GetSerialKeyValue()));
    return script && script->RunsWithFullAccess();
}

bool ScriptPrivilegesListData::IsCatalog(const Vireo::HBAbstractKey& catalog) const { return catalog == Vireo::KScriptDefs; }

Vireo::unistring ScriptPrivilegesListData::GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const
{
    const auto script = uint32_t(key.GetSerialKeyValue());
    // These numbers are the column ids that AddColumns passes to InsertColumn, not the positions 0
    // to 3.
    switch (column) {
    case 2: {
        auto found = m_catalog.GetScript(script);
        return found ? found->GetName() : Vireo::unistring();
    }
    case 1000: return ContainingFolderName(m_catalog.GetOrder(), script);
    case 1001: {
        const Vireo::DBAccessLevel level = Vireo::TNScriptCatalog::GetPrivileges(m_set, script);
        // Both conditions are needed for the special text: level 3 without full access, or full
        // access at another level, shows the ordinary level name.
        if (level == 3 && RunsWithFullAccess(key))
            return Vireo::DBResource::GetResourceString(329, 1633);
        return GetScriptAccessLevelName(level);
    }
    case 1002: return RunsWithFullAccess(key) ? Vireo::DBResource::GetResourceString(329, 1649) : Vireo::unistring();
    default: return {};
    }
}

Vireo::unistring ScriptPrivilegesListData::GetDefaultText(int column) const
{
    // The default row stands for no particular script, so its folder and full access columns stay
    // empty.
    if (column == 2)
        return Vireo::DBResource::GetResourceString(129, 1010);
    if (column == 1001)
        return GetScriptAccessLevelName(Vireo::TNScriptCatalog::GetDefaultPrivileges(m_set));
    return {};
}

MAC_BEGIN_MESSAGE_MAP(ScriptPrivilegesDialog, CTNDialog)
MAC_ON_COMMAND(ScriptPrivilegesDialog::kSelectAll, OnSelectAllButton)
MAC_ON_LIST_SELCHANGE(MemberPrivilegesDialog::kList, OnListChanged)
MAC_ON_COMMAND_RANGE(ScriptPrivilegesDialog::kAccessFirst, ScriptPrivilegesDialog::kAccessLast, OnAccessButton)
MAC_END_MESSAGE_MAP()

ScriptPrivilegesDialog::ScriptPrivilegesDialog(Vireo::DBPrivileges& set)
    : MemberPrivilegesDialog(kTemplate, set, { Vireo::DBPrivileges::kScriptsCreate, kCreateCheck, true }),
      m_list(PrivilegesFileUser(set).GetScriptCatalog(), set)
{
}

ScriptPrivilegesDialog::~ScriptPrivilegesDialog() = default;

void ScriptPrivilegesDialog::AddColumns(CMacListCtrl& list)
{
    const auto title = [](int16_t index) { return Vireo::DBResource::GetResourceString(329, index); };
    list.InsertColumn(0, title(1645), kListAlignLeft, 40, 2, 0);
    list.InsertColumn(1, title(1646), kListAlignLeft, 110, 1000, 0);
    list.InsertColumn(2, title(1647), kListAlignLeft, 110, 1001, 0);
    list.InsertColumn(3, title(1648), kListAlignLeft, 110, 1002, 0);
}

void ScriptPrivilegesDialog::OnScriptList()
{
    OnList();
    bool note = false;
    // The default row is tested first because it has no script key to look up. One matching script
    // in a multiple selection is enough to show the note.
    for (int row : m_list.GetSelectedRows())
        note = note || (!m_list.IsDefaultRow(row) && m_list.RunsWithFullAccess(m_list.GetItemKey(row)));
    ShowCtl(kNote, note, 0);
}

Vireo::DBAccessLevel ScriptPrivilegesDialog::GetItemAccess(int row, int) const
{
    // The default level is stored apart from the levels of single scripts, so the row kind must be
    // settled before a key is asked for. SetItemAccess makes the same split.
    if (m_list.IsDefaultRow(row))
        return Vireo::TNScriptCatalog::GetDefaultPrivileges(m_set);
    return Vireo::TNScriptCatalog::GetPrivileges(m_set, m_list.GetItemKey(row).GetSerialKeyValue());
}

void ScriptPrivilegesDialog::SetItemAccess(int row, Vireo::DBAccessLevel level, int)
{
    if (m_list.IsDefaultRow(row))
        Vireo::TNScriptCatalog::SetDefaultPrivileges(m_set, level);
    else
        Vireo::TNScriptCatalog::SetPrivileges(m_set, m_list.GetItemKey(row).GetSerialKeyValue(), level);
}
