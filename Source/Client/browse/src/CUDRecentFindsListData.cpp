/*
 * Shows the manager's recent finds as rows by way of a table of list positions. RebuildList fills
 * the table with the finds the account may read, and GetItemText turns a row back into a position
 * before it reads the find. The table holds positions, not finds, so it matches the manager's list
 * only as it stood at the last rebuild.
 */
#include "CUDRecentFindsListData.h"

#include "app/TNAppFileUser.h"

#include "RecentFindsDialogExpert.h"
#include "browse/RecentFindsManager.h"
#include "browse/SavedFindsManager.h"
#include "framework/XResString.h"

#include "Trellis/TNWindowModel.h"

#include <string>

namespace {

// Its own text: 111 is the alerts' Yes.
constexpr int16_t kCustomNameMark = 2714;

}

CUDRecentFindsListData::CUDRecentFindsListData(RecentFindsDialogExpert& expert) : m_expert(expert) {}

size_t CUDRecentFindsListData::PositionOfRow(int row) const
{
    // The size_t(-1) for a bad row is above every list size, so a caller needs just one upper
    // bound check. With positions {0, 2, 5}, row 1 gives 2 and row 3 gives size_t(-1).
    return row >= 0 && size_t(row) < m_positions.size() ? m_positions[size_t(row)] : size_t(-1);
}

Vireo::unistring CUDRecentFindsListData::GetItemText(int row, int column) const
{
    const RecentFindsManager::List& list = m_expert.GetManager().GetObjectList();
    const size_t at = PositionOfRow(row);
    // One test covers a bad row, a list that has shrunk since the rebuild, and an empty slot.
    if (at >= list.size() || !list[at])
        return {};
    const RecentFindObject& find = *list[at];
    switch (column) {
    case 0: {
        ClientUserDataObject::FindKey key;
        if (!find.GetVRTMKey(key) || key.IsNull())
            return Vireo::unistring(u"\u00BF");
        return Vireo::unistring::FromASCII(std::to_string(key.Value()));
    }
    case 1:
        return find.GetCustomNameEnabled() ? XGetResString(SavedFindsManager::kStrings, kCustomNameMark)
                                           : Vireo::unistring();
    case 2:
    case 3: {
        auto* file = dynamic_cast<TNAppFileUser*>(&m_expert.GetWindow().GetFileUser());
        if (!file)
            return {};
        return column == 2 ? RecentFindsManager::DisplayNameFor(*file, find)
                           : RecentFindsManager::DescriptionFor(*file, find);
    }
    default:
        return {};
    }
}

void CUDRecentFindsListData::RebuildList()
{
    DeleteAllItems();
    // The file's recents are every account's: the list shows only those
    // whose values the account may read, as the finds menu offers them.
    m_positions.clear();
    const RecentFindsManager::List& list = m_expert.GetManager().GetObjectList();
    auto* file = dynamic_cast<TNAppFileUser*>(&m_expert.GetWindow().GetFileUser());
    // Without a TNAppFileUser there is nothing to check the right against, so no row is kept. Of
    // three finds with the second unreadable, the positions become 0 and 2.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && file && RecentFindsManager::MayReadRecent(*file, *list[i]))
            m_positions.push_back(i);
    // The count comes from the table, so this has to follow the loop.
    SetItemCount(GetRowCount());
    Sort(100 + int(GetSortOrder()), 1, 0);
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}
