#pragma once

#include "dialogs/TNCatalogPopup.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class TNCustomMenuSetCatalog;
}

// A pop-up of a file's custom menu sets. Once the file holds a set, the
// standard menus stand first (key KStandardMenuSet), then the sets in the
// order they were made. With the file default, the last item stands for
// the file's default set. The choice is the selected key (0 for the file
// default or nothing).
class TNMenuSetPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNMenuSetPopup)
public:
    explicit TNMenuSetPopup(bool withFileDefault = false);

    // For a pop-up its dialog created by class; rebuilds.
    void SetWithFileDefault(bool withFileDefault);
    void SetMenuSetCatalog(const Vireo::TNCustomMenuSetCatalog* sets);
    // Whether the file holds a menu set.
    bool CatalogExists() const;

    bool IsFileDefaultSelection() const;
    // The owning dialog calls this on every change of the selection.
    void OnMenuChanged();
    uint32_t GetSelectedMenuSetKey() const { return m_selected; }
    void SetSelectByMenuSetKey(uint32_t key);

    void BuildMenu() override;
    void ClearMenu() override;
    void AddSpecialMenuItems() override;
    bool GetSelectedKey(Vireo::HBAbstractKey& key) override;
    void SetSelectByKey(const Vireo::HBAbstractKey& key) override;

private:
    const Vireo::TNCustomMenuSetCatalog* m_sets = nullptr;
    bool m_withFileDefault;
    int32_t m_fileDefaultPosition = -1;
    uint32_t m_selected = 0;
    // The set of each member item, from the base index on.
    std::vector<uint32_t> m_setKeys;
};
