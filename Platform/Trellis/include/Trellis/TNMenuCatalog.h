#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {

// A custom menu: its title and items, each a standard command, a script or
// a separator.
struct TNCustomMenuItem {
    unistring title;
    uint32_t commandID = 0;
    uint32_t scriptKey = 0;
    bool separator = false;
    friend bool operator==(const TNCustomMenuItem&, const TNCustomMenuItem&) = default;
};

struct TNCustomMenu {
    uint32_t key = 0;
    unistring name;
    unistring title;
    std::vector<TNCustomMenuItem> items;
    friend bool operator==(const TNCustomMenu&, const TNCustomMenu&) = default;
};

class TNMenuCatalog {
public:
    // A key of 0 gets a new one; a name in use is error 13.
    Error AddMenu(TNCustomMenu menu, uint32_t* outKey = nullptr);
    const TNCustomMenu* GetMenu(uint32_t key) const;
    const TNCustomMenu* FindMenuByName(const unistring& name) const;
    const std::map<uint32_t, TNCustomMenu>& Menus() const { return m_menus; }
    friend bool operator==(const TNMenuCatalog&, const TNMenuCatalog&) = default;

private:
    std::map<uint32_t, TNCustomMenu> m_menus;
    uint32_t m_nextKey = 1;
};

}
