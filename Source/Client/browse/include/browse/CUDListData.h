#pragma once

#include "framework/XListDataSpec.h"

#include <cstdint>

class XMenu;

// The list model of a manage dialog: rows made from its expert's objects,
// and the orders the view-by pop-up offers.
class CUDListData : public XListDataSpec {
public:
    CUDListData() = default;
    // Refills the rows from the object list.
    virtual void RebuildList() = 0;
    // Fills the view-by pop-up's menu.
    virtual void MakeSortList(XMenu&) {}
    virtual uint32_t GetSortOrder() const { return 0; }
};
