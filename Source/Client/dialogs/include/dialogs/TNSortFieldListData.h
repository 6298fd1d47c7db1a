#pragma once

#include "dialogs/TNUserFieldListData.h"

#include "Stratum/DBSortSpec.h"

#include <cstdint>
#include <vector>

// The levels of a sort order, one row each, edited in place: every change
// is written back to the order at once.
class TNSortFieldListData : public TNUserFieldListData {
public:
    enum OrderInfo : int { kAscending = 0, kDescending = 1, kCustom = 2 };

    // A level without an occurrence of its own is on the context occurrence;
    // fields of other occurrences sort by their first related record.
    TNSortFieldListData(Vireo::TNFileUser* file, CMacListCtrl* control, Vireo::DBSortSpec& spec, uint64_t contextAlias);

    // Column 0 shows the field with the drag grip, column 1 the level's
    // order icon alone.
    int GetItemImage(int row, int column) const override;
    Vireo::unistring GetItemText(int row, int column) const override;
    bool MoveItem(int from, int to) override;
    using TNUserFieldListData::MoveItem;
    bool DeleteAllItems() override;
    // A new level sorts ascending.
    int InsertItemKey(int position, const Vireo::DBFieldSpec& spec) override;
    int InsertLevel(int position, const Vireo::DBFieldSpec& spec, const Vireo::DBSortSpec::Entry& level);

    // 1 ascending, 2 descending, 3 custom order (a row before the first: 1).
    int GetSortIcon(int row) const;
    // The row's order, with its value list when custom.
    int GetSortOrderInfo(int row, uint64_t& valueList) const;
    // Custom order needs a value list; without one the level sorts ascending.
    void ChangeSortOrder(int row, int order, uint64_t valueList);
    // The row of the field's level, -1 for none.
    bool IsDuplicateFieldItem(const Vireo::DBFieldSpec& spec, int& position) const;
    bool HasSortOrder() const { return !m_levels.empty(); }

protected:
    void EraseEntries(int first, int count) override;

private:
    void WriteBack();

    Vireo::DBSortSpec& m_spec;
    std::vector<Vireo::DBSortSpec::Entry> m_levels;
};
