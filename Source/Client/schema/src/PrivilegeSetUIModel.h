#pragma once

#include "dialogs/CatalogUIModel.h"

#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <vector>

// The items of a pop-up of a file's privilege sets, in the catalogue's
// stored view ordering. The full-access set is listed but disabled.
class PrivilegeSetUIModel : public CatalogUIModel {
public:
    struct Item {
        Vireo::unistring name;
        bool enabled = true;
        Vireo::HBAbstractKey key;
    };

    void RebuildMenu() override;
    const std::vector<Item>& GetItems() const { return m_items; }
    // -1 when the set is not listed.
    int GetIndexFromKey(const Vireo::HBAbstractKey& key) const;

private:
    std::vector<Item> m_items;
};
