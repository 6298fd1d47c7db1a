#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// What a container field offers in its context menu: the program fills the
// items and runs or enables their commands.
class DBContainerContextMenuBuilderInterface {
public:
    struct MenuItemDef {
        // An empty title is a separator.
        unistring title;
        uint32_t command = 0;
        bool enabled = true;
        bool checked = false;
        bool flag = false;
        int32_t value = -1;
    };

    virtual ~DBContainerContextMenuBuilderInterface() = default;
    virtual void GetMenuItems(bool includeEditItems, std::vector<MenuItemDef>& items) = 0;
    virtual bool DoTNCommand(uint32_t command) = 0;
    virtual bool IsTNCommandEnabled(uint32_t command) = 0;
    virtual bool PluginContentData() const = 0;
};

}
