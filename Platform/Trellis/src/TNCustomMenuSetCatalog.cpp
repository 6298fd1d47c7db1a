/*
 * Keeps menu sets by key, along with the key of the default set. A set added with key 0 is given
 * its key from a counter that is kept above the keys already added.
 */
#include "Trellis/TNCustomMenuSetCatalog.h"

#include "Plinth/TextBuffer.h"

#include <algorithm>
#include "Stratum/DBError.h"

namespace Vireo {

Error TNCustomMenuSetCatalog::AddMenuSet(TNCustomMenuSet set, uint32_t* outKey)
{
    for (const auto& [k, s] : m_sets)
        if (s.name == set.name)
            return Error(DBErr::kNotUnique);
    if (set.key == 0)
        set.key = m_nextKey;
    // KStandardMenuSet is reserved, so no set can be added under that key.
    if (set.key == KStandardMenuSet || m_sets.count(set.key))
        return Error(DBErr::kNotUnique);
    m_nextKey = std::max(m_nextKey, set.key + 1);
    if (outKey)
        *outKey = set.key;
    m_sets[set.key] = std::move(set);
    return {};
}

const TNCustomMenuSet* TNCustomMenuSetCatalog::GetMenuSet(uint32_t key) const
{
    auto it = m_sets.find(key);
    return it == m_sets.end() ? nullptr : &it->second;
}

bool TNCustomMenuSetCatalog::DeleteMenuSet(uint32_t key)
{
    if (!m_sets.erase(key))
        return false;
    // The default must not go on naming a deleted set, so it falls back to 0.
    if (m_default == key)
        m_default = 0;
    return true;
}

Error TNCustomMenuSetCatalog::UpdateMenuSet(const TNCustomMenuSet& set)
{
    auto it = m_sets.find(set.key);
    if (it == m_sets.end())
        return Error(115);
    // The set's own key is left out of the search, so saving it under the same name works.
    if (IsNameUsed(set.name, set.key))
        return Error(12);
    it->second = set;
    return {};
}

bool TNCustomMenuSetCatalog::IsNameUsed(const unistring& name, uint32_t exceptKey) const
{
    const unistring folded = TextBuffer::FoldCase(name.str(), 0);
    for (const auto& [k, s] : m_sets)
        if (k != exceptKey && TextBuffer::FoldCase(s.name.str(), 0) == folded)
            return true;
    return false;
}

}
