#pragma once

#include "framework/XListDataSpec.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {
class TNCustomMenuCatalog;
}

// The custom menus of a file by name: name (column 2), title (5) and the
// menu sets that use each (1000; clicking its header shows the comments
// instead). With hide-locked set the menus standing for locked standard
// menus are left out.
class TNCustomMenuListData : public XListDataSpec {
public:
    using UsedByMap = std::map<uint32_t, Vireo::unistring>;

    TNCustomMenuListData(const Vireo::TNCustomMenuCatalog& catalog, const UsedByMap* usedBy);

    Vireo::unistring GetItemText(int row, int column) const override;
    int GetItemImage(int, int) const override { return -2; }
    bool Sort(int column, signed char ascending, signed char redraw) override;

    void SetHideLocked(bool hide) { m_hideLocked = hide; }
    bool ShowsComments() const { return m_showComments; }
    // The rows again from the catalogue; the keys selected stay selected.
    void RebuildList();
    uint32_t GetItemKey(int row) const;
    int GetItemIndex(uint32_t key) const;
    std::vector<uint32_t> GetSelectedKeys() const;
    void SelectKeys(const std::vector<uint32_t>& keys);

    // Whether the menu stands for a locked standard menu.
    static bool IsLocked(const Vireo::TNCustomMenuCatalog& catalog, uint32_t key);

private:
    Vireo::unistring TextOf(uint32_t key, int column) const;

    const Vireo::TNCustomMenuCatalog& m_catalog;
    const UsedByMap* m_usedBy;
    std::vector<uint32_t> m_keys;
    bool m_showComments = false;
    bool m_hideLocked = false;
};
