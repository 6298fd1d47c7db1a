#pragma once

#include "dialogs/TNUserFieldListData.h"

// The export order: each field may carry the field its summary is grouped by.
class TNFieldListDataBySummary : public TNUserFieldListData {
public:
    using TNUserFieldListData::TNUserFieldListData;

    Vireo::unistring GetItemText(int row, int column) const override;
    bool MoveItem(int from, int to) override;
    using TNUserFieldListData::MoveItem;
    bool DeleteAllItems() override;
    int InsertItemKey(int position, const Vireo::DBFieldSpec& spec) override;

    // The row's position, or a negative value when no row was added.
    int InsertSumItemKey(int position, const Vireo::DBFieldSpec& spec, const Vireo::DBFieldSpec& byField);
    void DeleteOneItem(int row);
    const Vireo::DBFieldSpec& GetSumByFieldSpec(int row) const { return m_byFields.at(size_t(row)); }

protected:
    void EraseEntries(int first, int count) override;

private:
    static bool IsKnown(const Vireo::DBFieldSpec& spec) { return spec.field != 0; }

    std::vector<Vireo::DBFieldSpec> m_byFields;
};
