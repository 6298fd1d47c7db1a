#pragma once

#include "framework/XListDataSpec.h"

#include <vector>

// The ORDER BY columns of the query builder: each row's text with its own
// sort order, which moves and goes with the row.
class ODBCOrderbySelListData : public XListData {
public:
    enum Order : int16_t { kAscending = 0, kDescending = 1 };

    using XListData::XListData;

    int InsertItem(int index, const Vireo::unistring& text, int16_t order);
    bool DeleteItem(int row, int count) override;
    bool DeleteAllItems() override;
    int GetItemImage(int row, int column) const override;
    bool HasItem(const Vireo::unistring& text) const;
    int16_t GetOrder(int row) const;
    void SetOrder(int row, int16_t order);

private:
    std::vector<int16_t> m_orders;
};
