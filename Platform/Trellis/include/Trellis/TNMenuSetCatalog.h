#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {

// A menu set: the custom menus of a menu bar, left to right.
struct TNMenuSet {
    uint32_t key = 0;
    unistring name;
    std::vector<uint32_t> menuKeys;
    friend bool operator==(const TNMenuSet&, const TNMenuSet&) = default;
};

class TNMenuSetCatalog {
public:
    // A key of 0 gets a new one; a name in use is error 13.
    Error AddMenuSet(TNMenuSet set, uint32_t* outKey = nullptr);
    const TNMenuSet* GetMenuSet(uint32_t key) const;
    const std::map<uint32_t, TNMenuSet>& MenuSets() const { return m_sets; }
    // The set the file opens with; 0 for the standard menus.
    uint32_t GetDefaultSet() const { return m_default; }
    void SetDefaultSet(uint32_t k) { m_default = k; }
    friend bool operator==(const TNMenuSetCatalog&, const TNMenuSetCatalog&) = default;

private:
    std::map<uint32_t, TNMenuSet> m_sets;
    uint32_t m_nextKey = 1;
    uint32_t m_default = 0;
};

}
