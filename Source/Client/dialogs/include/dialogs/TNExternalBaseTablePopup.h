#pragma once

#include "dialogs/TNCatalogPopup.h"

#include <vector>

// A pop-up of the base tables of a file under a header, grouped by the
// data source they come from. The engine keeps no tables of other sources,
// so the file's own tables are all it lists, indented under the header.
class TNExternalBaseTablePopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNExternalBaseTablePopup)
public:
    TNExternalBaseTablePopup();

    void BuildMenu() override;
    void ClearMenu() override;
    bool GetSelectedKey(Vireo::HBAbstractKey& key) override;
    // The first item of the table, else as SetSelectByIndex with none.
    void SetSelectByKey(const Vireo::HBAbstractKey& key) override;
    // A position (from 0) of a table selects it; any other the first table,
    // or the first item when there is none.
    void SetSelectByIndex(int position);
    bool IsDefineSelected() const override { return false; }

private:
    // The key of each item, the unknown key for the header.
    std::vector<Vireo::HBAbstractKey> m_itemKeys;
};
