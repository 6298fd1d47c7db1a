/*
 * Builds the items of a table alias popup and maps between item positions and keys. RebuildMenu
 * lists the catalog by name, either flat or grouped around the current table. The selected key is
 * what lasts: m_selected is only its position in the present m_items, and is looked up again at
 * each rebuild.
 */
#include "schema/TableAliasPopupModel.h"

#include "framework/XResString.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"

namespace {
constexpr int16_t kStrings = 329;
constexpr int16_t kRelatedHeading = 3177;
constexpr int16_t kUnrelatedHeading = 3178;
}

void TableAliasPopupModel::SetAliasCatalog(const Vireo::DBTableAliasCatalog* catalog, bool setup, bool buildMenu)
{
    // Set before SetCatalog, which is passed buildMenu, because RebuildMenu reads m_aliases and
    // leaves the menu empty when it is null.
    m_aliases = catalog;
    SetCatalog(catalog ? &catalog->GetCatalog() : nullptr, setup, buildMenu);
}

void TableAliasPopupModel::RebuildMenu()
{
    m_items.clear();
    if (!m_aliases)
        return;
    std::vector<Item> all;
    auto it = m_aliases->MakeTableIterator(Vireo::DBCatalog::kByName);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        Item item;
        item.key = key.GetSerialKeyValue();
        item.name = m_aliases->GetName(item.key);
        all.push_back(std::move(item));
    }
    // Grouping needs a current table to relate the others to, so key 0 gives the flat list even
    // when grouping is on.
    if (!m_group || m_current == 0) {
        m_items = std::move(all);
    } else {
        const Vireo::DBSchema& schema = m_aliases->GetSchema();
        std::vector<Item> related, unrelated;
        for (Item& item : all) {
            // The current table goes straight into m_items while the others wait in the two
            // groups, so it leads the menu whatever its name.
            if (item.key == m_current) {
                m_items.push_back(item);
                continue;
            }
            item.depth = 1;
            (schema.IsRelated(m_current, item.key) ? related : unrelated).push_back(item);
        }
        // With B current, A related and C unrelated, the items are B, separator, heading, A,
        // separator, heading, C, which puts C at index 6. An empty group adds neither separator
        // nor heading.
        for (auto [heading, group] : { std::pair { kRelatedHeading, &related }, std::pair { kUnrelatedHeading, &unrelated } }) {
            if (group->empty())
                continue;
            m_items.push_back({ {}, true, false, 0, 0 });
            m_items.push_back({ XGetResString(kStrings, heading, kXCleanupDisplay), false, false, 0, 0 });
            m_items.insert(m_items.end(), group->begin(), group->end());
        }
    }
    // A key that is no longer listed gives -1, but m_selectedKey is kept, so the selection returns
    // if a later rebuild lists it again.
    m_selected = m_selectedKey ? GetIndexFromKey(m_selectedKey) : -1;
}

bool TableAliasPopupModel::SetCurTableAliasKey(uint64_t key, bool option1, bool group, bool option3, bool option4)
{
    const bool options[4] = { option1, group, option3, option4 };
    // A change in any of the four options counts, although only group affects the items built
    // here. The result tells the caller whether the menu was rebuilt.
    bool changed = key != m_current;
    for (int i = 0; i < 4; ++i)
        changed = changed || options[i] != m_options[i];
    if (!changed)
        return false;
    m_current = key;
    std::copy(std::begin(options), std::end(options), m_options);
    m_group = group;
    RebuildMenu();
    return true;
}

void TableAliasPopupModel::SetCurrentKey(uint64_t key)
{
    if (key == m_current)
        return;
    m_current = key;
    RebuildMenu();
}

void TableAliasPopupModel::SetSelectByTableKey(uint64_t key)
{
    m_selectedKey = key;
    m_selected = key ? GetIndexFromKey(key) : -1;
}

void TableAliasPopupModel::SetDisplayBaseKey(uint64_t baseTable, int)
{
    m_displayBase = baseTable;
    m_hasDisplayBase = true;
}

bool TableAliasPopupModel::GetSelectedKey(uint64_t& out) const
{
    // The key is written even when the result is false, in which case it is 0.
    out = m_selectedKey;
    return out != 0;
}

bool TableAliasPopupModel::GetKeyFromIndex(int index, uint64_t& out) const
{
    if (index < 0 || index >= int(m_items.size()))
        return false;
    const Item& item = m_items[size_t(index)];
    // Headings are disabled and have key 0, so neither they nor separators yield a key, and out
    // stays unchanged.
    if (item.separator || !item.enabled || item.key == 0)
        return false;
    out = item.key;
    return true;
}

int TableAliasPopupModel::GetIndexFromKey(uint64_t key) const
{
    // Key 0 would match a heading, which is no separator, so callers here test for zero before
    // searching.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].key == key && !m_items[i].separator)
            return int(i);
    return -1;
}
