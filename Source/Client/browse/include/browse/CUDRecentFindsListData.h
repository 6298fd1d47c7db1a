#pragma once

#include "browse/CUDListData.h"

class RecentFindsDialogExpert;

// The rows of the manage dialog's recent finds: row i shows find i of the
// manager's list, oldest first; the list is never sorted or reordered.
class CUDRecentFindsListData : public CUDListData {
public:
    explicit CUDRecentFindsListData(RecentFindsDialogExpert& expert);

    Vireo::unistring GetItemText(int row, int column) const override;
    bool IsItemMoveable(int) const override { return false; }
    void RebuildList() override;

private:
    RecentFindsDialogExpert& m_expert;
};
