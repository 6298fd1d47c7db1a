#pragma once

#include "dialogs/TNCatalogListData.h"

#include <vector>

namespace Vireo {
class DBPrivilegeExtensionsCatalog;
class DBPrivileges;
}

// The extended privileges of a file, each with a check box saying whether
// the edited privilege set holds it. The checks stay in the list until
// Apply writes the rows whose check differs from what is stored.
class ExtensionsByPrivilegeListData : public TNCatalogListData {
public:
    static constexpr int kColumn = 3000;

    ExtensionsByPrivilegeListData(Vireo::DBPrivilegeExtensionsCatalog& catalog, Vireo::DBPrivileges& set,
        CMacListCtrl* control);
    ~ExtensionsByPrivilegeListData() override;

    Vireo::unistring GetItemText(int row, int column) const override;
    bool GetCheck(int row, int column) const override;
    void SetCheck(int row, int column, signed char check, signed char redraw) override;
    // The first error of a row that could not be written; the other rows
    // are written all the same.
    Vireo::DBError Apply();

private:
    Vireo::DBPrivilegeExtensionsCatalog& m_catalog;
    Vireo::DBPrivileges& m_set;
    std::vector<bool> m_checks;
};
