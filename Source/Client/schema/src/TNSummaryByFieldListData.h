#pragma once

#include "dialogs/TNFieldListData.h"

// The fields a summary can be grouped or weighted by: data and calculation
// fields of any data type but containers.
class TNSummaryByFieldListData : public TNFieldListData {
public:
    explicit TNSummaryByFieldListData(Vireo::DBFieldCatalog* catalog);
    bool IsItemEnabled(int row) const override;
};
