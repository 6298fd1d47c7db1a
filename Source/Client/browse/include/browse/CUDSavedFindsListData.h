#pragma once

#include "browse/CUDListData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CMacListCtrl;
class SavedFindsDialogExpert;
class SavedFindsManager;
class SavedFindsSorter;

// The rows of the manage dialog's saved finds, by name, in stored order or
// in the custom order the user drags them into; deleting and duplicating
// rows stores through the expert's account. The selection survives
// rebuilds by the objects it showed.
class CUDSavedFindsListData : public CUDListData {
public:
    // Sort ids of the view-by pop-up's orders start here.
    static constexpr int kOrderSortBase = 100;

    CUDSavedFindsListData(SavedFindsDialogExpert& expert, SavedFindsManager& manager);
    ~CUDSavedFindsListData() override;

    Vireo::unistring GetItemText(int row, int column) const override;
    // Column 0 (sort id 0) sorts by name, 100 + n by order n; other ids are refused.
    bool Sort(int sortID, signed char ascending, signed char force) override;
    bool MoveItem(int from, int to) override;
    bool MoveSelectedItems(signed char, int, int*) override { return true; }
    // Deletes the saved finds of count rows from row on.
    bool DeleteItem(int row, int count) override;
    void RebuildList() override;
    void MakeSortList(XMenu& menu) override;
    uint32_t GetSortOrder() const override { return m_sortOrder; }

    bool SortOrderListOnly(uint32_t order, bool ascending);
    void RefreshList();
    void DuplicateItem(int row);
    // The object index a row shows; -1 for none.
    int ObjectOfRow(int row) const;
    const std::vector<uint32_t>& GetRowOrder() const { return m_rows; }

    void RememberSelection();
    void RestoreSelection();
    void RememberLastItemInSelection();
    void RestoreLastSingleSelection();
    // The rows before an addition; SelectNewItems selects the others.
    void SnapshotRows() { m_snapshot = m_rows; }
    void SelectNewItems();

private:
    CMacListCtrl* List() const;
    int RowOfObject(uint32_t index) const;
    void FillRows();

    SavedFindsDialogExpert& m_expert;
    SavedFindsManager& m_manager;
    uint32_t m_sortOrder;
    std::vector<uint32_t> m_rows;
    std::unique_ptr<SavedFindsSorter> m_sorter;
    std::vector<uint32_t> m_remembered;
    // The last selected object and its row.
    std::optional<std::pair<uint32_t, int>> m_lastItem;
    std::vector<uint32_t> m_snapshot;
};
