#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {

// The key that stands for the program's standard menus.
inline constexpr uint32_t KStandardMenuSet = 0xFFFFFFFFu;

// A menu set: the custom menus of a menu bar, left to right.
struct TNCustomMenuSet {
    // How deep submenus may nest in a bar.
    static constexpr int sSubmenuLevelLimit = 8;

    uint32_t key = 0;
    unistring name;
    std::vector<uint32_t> menuKeys;
    unistring comment;
    friend bool operator==(const TNCustomMenuSet&, const TNCustomMenuSet&) = default;
};

class TNCustomMenuSetCatalog {
public:
    // A key of 0 gets a new one; a name in use is error 13.
    Error AddMenuSet(TNCustomMenuSet set, uint32_t* outKey = nullptr);
    const TNCustomMenuSet* GetMenuSet(uint32_t key) const;
    bool DeleteMenuSet(uint32_t key);
    // Stores the set of an existing key; error 12 when another set has its
    // name, 115 when the key is unknown.
    Error UpdateMenuSet(const TNCustomMenuSet& set);
    bool IsNameUsed(const unistring& name, uint32_t exceptKey) const;
    const std::map<uint32_t, TNCustomMenuSet>& MenuSets() const { return m_sets; }
    // The set the file's windows open with; KStandardMenuSet for the
    // standard menus.
    uint32_t GetDefaultMenuSetKey() const { return m_default ? m_default : KStandardMenuSet; }
    void SetDefaultMenuSetKey(uint32_t k) { m_default = k == KStandardMenuSet ? 0 : k; }
    friend bool operator==(const TNCustomMenuSetCatalog&, const TNCustomMenuSetCatalog&) = default;

private:
    std::map<uint32_t, TNCustomMenuSet> m_sets;
    uint32_t m_nextKey = 1;
    uint32_t m_default = 0;
};

}
