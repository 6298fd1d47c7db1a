#pragma once

#include "Trellis/DBContainerContextMenuBuilderInterface.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class DBData;
}

// The items a container field adds to its context menu, by what the
// container holds, each titled as the menu bar titles its command.
class TNContainerContextMenuBuilder : public Vireo::DBContainerContextMenuBuilderInterface {
public:
    enum ContentKind : uint32_t { kNone = 0, kInteractive = 1, kSound = 2, kDocument = 4 };

    void Reset(TNDocWindow& window, const Vireo::DBData& data, bool interactive);
    void GetMenuItems(bool includeEditItems, std::vector<MenuItemDef>& items) override;
    bool DoTNCommand(uint32_t command) override;
    bool IsTNCommandEnabled(uint32_t command) override;
    bool PluginContentData() const override { return m_kind == kDocument; }

    uint32_t GetContentKind() const { return m_kind; }
    // The menu bar's title of the command; false when the bar lacks it.
    static bool GetContextCommandName(int16_t list, int16_t index, uint32_t& command, Vireo::unistring& title);

private:
    uint32_t m_kind = kNone;
    bool m_interactive = false;
    TNDocWindow* m_window = nullptr;
};
