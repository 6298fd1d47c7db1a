#pragma once

#include "browse/CUDListData.h"

#include <cstddef>
#include <vector>

class RecentFindsDialogExpert;

// The rows of the manage dialog's recent finds: the finds of the manager's
// list the window's account may read, in the list's order; the rows are
// never sorted or reordered.
class CUDRecentFindsListData : public CUDListData {
public:
    explicit CUDRecentFindsListData(RecentFindsDialogExpert& expert);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool IsItemMoveable(int) const override { return false; }
    void RebuildList() override;

    int GetRowCount() const { return int(m_positions.size()); }
    // The row's position in the manager's list; npos for no row.
    size_t PositionOfRow(int row) const;

private:
    RecentFindsDialogExpert& m_expert;
    std::vector<size_t> m_positions;
};
