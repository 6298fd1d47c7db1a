#pragma once

#include "dialogs/TNCatalogListData.h"

#include <vector>

// A catalogue list with a check mark a row, in a fixed ordering; every row
// starts unchecked.
class TNCheckableCatalogListData : public TNCatalogListData {
public:
    TNCheckableCatalogListData(Vireo::DBCatalog* catalog, CMacListCtrl* control, int16_t ordering);

    bool GetCheck(int row, int column) const override;
    void SetCheck(int row, int column, signed char check, signed char redraw) override;
    std::unique_ptr<Iterator> MakeIterator() const override;

private:
    int16_t m_ordering;
    std::vector<bool> m_checks;
};
