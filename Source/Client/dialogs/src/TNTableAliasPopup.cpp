/*
 * Builds a popup of table occurrences, either flat or grouped into related and unrelated ones
 * around a current table. m_itemKeys runs parallel to the menu from the top, with 0 for labels,
 * separators and placeholders, and translates between menu items and keys. The setters store their
 * settings and rebuild, and BuildMenu finally restores m_selected if it can still be chosen.
 */
#include "dialogs/TNTableAliasPopup.h"

#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"

#include <algorithm>
#include <utility>

MAC_IMPLEMENT_DYNCREATE(TNTableAliasPopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kCurrentTableText = 1572, kRelatedLabel = 1575, kUnrelatedLabel = 1576, kNoneText = 1578;
constexpr unsigned kInertCommand = 0x80280000;
constexpr short kPopupMenuID = 12000;

}

TNTableAliasPopup::TNTableAliasPopup() : TNCatalogPopup(Vireo::DBCatalog::kByName) {}

void TNTableAliasPopup::SetTableAliasCatalog(const Vireo::DBTableAliasCatalog* aliases)
{
    m_aliases = aliases;
    SetCatalog(aliases ? &aliases->GetCatalog() : nullptr);
}

void TNTableAliasPopup::SetCurTableAliasKey(uint64_t key, bool disableUnrelated, bool grouping, bool currentSelectable)
{
    // Unchanged settings skip the rebuild.
    if (key == m_current && disableUnrelated == m_disableUnrelated && grouping == m_grouping
        && currentSelectable == m_currentSelectable)
        return;
    m_current = key;
    m_disableUnrelated = disableUnrelated;
    m_grouping = grouping;
    m_currentSelectable = currentSelectable;
    RebuildMenu();
}

void TNTableAliasPopup::SetDisplayBaseKey(uint64_t baseTable, uint64_t dataSource)
{
    m_displayBaseMode = true;
    m_displayBase = baseTable;
    m_displaySource = dataSource;
    RebuildMenu();
}

void TNTableAliasPopup::SetListedTables(std::vector<uint64_t> aliases)
{
    m_listed = std::move(aliases);
    RebuildMenu();
}

// Decides the group in BuildMenu. Without grouping every table counts as included, so the single
// pass takes them all.
bool TNTableAliasPopup::IsTableIncluded(uint64_t alias) const
{
    if (!m_grouping || alias == m_current || !m_aliases)
        return true;
    return m_aliases->GetSchema().IsRelated(m_current, alias);
}

Vireo::unistring TNTableAliasPopup::MenuTextForCurrentTable(const Vireo::unistring& name) const
{
    Vireo::unistring text = XGetResString(kStrings, kCurrentTableText, kXCleanupDisplay);
    Vireo::Unicode::ParamText(text, name, {}, {}, {});
    return text;
}

void TNTableAliasPopup::Append(const Vireo::unistring& text, bool enabled, uint64_t key)
{
    AppendItem(text, enabled);
    m_itemKeys.push_back(key);
}

void TNTableAliasPopup::BuildMenu()
{
    if (!m_menu)
        m_menu = XMenu::Create(kPopupMenuID, Vireo::unistring(u"x"));
    m_itemKeys.clear();
    m_defaultItem = 0;
    if (!m_menu || !m_catalog || !m_aliases)
        return;
    if (m_grouping)
        Append(XGetResString(kStrings, kRelatedLabel, kXCleanupDisplay), false, 0);
    m_baseIndex = m_menu->GetItemCount();
    bool currentListed = false;
    // With grouping, pass 0 collects related tables and pass 1 the rest. For current A, related B
    // and unrelated C the items are A, separator, label, B, label, C, and m_itemKeys is {A, 0, 0,
    // B, 0, C}.
    for (int pass = 0; pass < (m_grouping ? 2 : 1); ++pass) {
        const bool related = pass == 0;
        bool took = false;
        auto it = m_aliases->MakeTableIterator(ViewOrder());
        Vireo::HBAbstractKey key;
        while (it->Next(key)) {
            const uint64_t alias = key.GetSerialKeyValue();
            // An empty m_listed means no filter.
            if (!m_listed.empty() && std::find(m_listed.begin(), m_listed.end(), alias) == m_listed.end())
                continue;
            const Vireo::unistring name = m_aliases->GetName(alias);
            bool taken;
            if (m_displayBaseMode) {
                // Display-base mode picks occurrences by base table and adds them in the first
                // pass only.
                taken = related && m_aliases->GetBaseTable(alias) == m_displayBase;
            } else if (m_grouping && alias == m_current) {
                if (related && !currentListed) {
                    currentListed = true;
                    m_menu->InsertCommand(MenuTextForCurrentTable(name), kInertCommand, 0);
                    m_menu->EnableItem(0, m_currentSelectable);
                    m_menu->InsertCommand(u"-", kInertCommand, 1);
                    // Both items go in above what is already there, so two keys are inserted in
                    // front and m_baseIndex moves by two.
                    m_itemKeys.insert(m_itemKeys.begin(), { alias, 0 });
                    m_baseIndex += 2;
                    m_defaultItem = 0;
                }
                // The current table is never repeated inside a group.
                continue;
            } else {
                taken = IsTableIncluded(alias) == related;
            }
            if (!taken)
                continue;
            took = true;
            Append(name, !(!related && m_disableUnrelated), alias);
            if (m_grouping)
                m_menu->IndentItemByPosition(m_menu->GetItemCount() - 1, 1);
        }
        if (!m_grouping)
            continue;
        // An empty group gets a disabled placeholder so that its label does not stand alone.
        if (!took) {
            Append(XGetResString(kStrings, kNoneText, kXCleanupDisplay), false, 0);
            m_menu->IndentItemByPosition(m_menu->GetItemCount() - 1, 1);
        }
        if (related)
            Append(XGetResString(kStrings, kUnrelatedLabel, kXCleanupDisplay), false, 0);
    }
    AddSpecialMenuItems();
    BindMenu();
    // Comes last because it looks up the earlier choice in the finished m_itemKeys; a key no
    // longer there resets m_selected to 0.
    SetSelectByTableKey(m_selected);
}

void TNTableAliasPopup::SetSelectByTableKey(uint64_t key)
{
    int32_t item = m_defaultItem;
    // A disabled unrelated occurrence is no choice.
    const bool choosable = !(m_grouping && m_disableUnrelated && !m_displayBaseMode && !IsTableIncluded(key));
    if (m_catalog && key && choosable)
        for (size_t i = 0; i < m_itemKeys.size(); ++i)
            if (m_itemKeys[i] == key) {
                // Menu items count from 1 and m_itemKeys from 0, so a key at index 5 is item 6.
                item = int32_t(i) + 1;
                break;
            }
    SetMenuSelection(short(item));
    // Landing on the default item means no table is chosen, whether the key was missing, refused
    // or 0.
    m_selected = item == m_defaultItem ? 0 : key;
}

void TNTableAliasPopup::OnMenuChanged()
{
    if (!m_catalog || m_inChange)
        return;
    // SetSelectByTableKey below changes the menu's selection; the flag turns away a notice
    // arriving from that.
    m_inChange = true;
    const int32_t position = GetMenuSelection() - 1;
    if (position >= 0 && size_t(position) < m_itemKeys.size() && m_itemKeys[size_t(position)]) {
        m_selected = m_itemKeys[size_t(position)];
    } else {
        // A label or placeholder: the choice stays as it was.
        SetSelectByTableKey(m_selected);
    }
    m_inChange = false;
}

bool TNTableAliasPopup::GetSelectedKey(Vireo::HBAbstractKey& key)
{
    // Key 0 serves as the mark for no choice, so the result is then KUnknown and false.
    key = m_selected ? Vireo::HBAbstractKey::Serial(m_selected) : Vireo::KUnknown;
    return m_selected != 0;
}

void TNTableAliasPopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    SetSelectByTableKey(key == Vireo::KUnknown ? 0 : key.GetSerialKeyValue());
}
