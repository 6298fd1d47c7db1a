/*
 * Keeps custom menus by key; AddMenu refuses a name or key already present, and both lookups
 * return null when nothing matches.
 */
#include "Trellis/TNMenuCatalog.h"

#include <algorithm>

namespace Vireo {

Error TNMenuCatalog::AddMenu(TNCustomMenu menu, uint32_t* outKey)
{
    if (FindMenuByName(menu.name))
        return Error(13);
    if (menu.key == 0)
        menu.key = m_nextKey;
    if (m_menus.count(menu.key))
        return Error(13);
    // Keeps automatic keys above given ones: adding key 7 while m_nextKey is 3 makes it 8.
    m_nextKey = std::max(m_nextKey, menu.key + 1);
    if (outKey)
        *outKey = menu.key;
    m_menus[menu.key] = std::move(menu);
    return {};
}

const TNCustomMenu* TNMenuCatalog::GetMenu(uint32_t key) const
{
    auto it = m_menus.find(key);
    return it == m_menus.end() ? nullptr : &it->second;
}

const TNCustomMenu* TNMenuCatalog::FindMenuByName(const unistring& name) const
{
    for (const auto& [k, m] : m_menus)
        if (m.name == name)
            return &m;
    return nullptr;
}

}
