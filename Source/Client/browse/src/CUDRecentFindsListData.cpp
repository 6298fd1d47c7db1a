#include "browse/CUDRecentFindsListData.h"

#include "browse/RecentFindsDialogExpert.h"
#include "browse/RecentFindsManager.h"
#include "browse/SavedFindsManager.h"
#include "framework/XResString.h"

#include <string>

namespace {

// Its own text: 111 is the alerts' Yes.
constexpr int16_t kCustomNameMark = 2714;

}

CUDRecentFindsListData::CUDRecentFindsListData(RecentFindsDialogExpert& expert) : m_expert(expert) {}

Vireo::unistring CUDRecentFindsListData::GetItemText(int row, int column) const
{
    const RecentFindsManager::List& list = m_expert.GetManager().GetObjectList();
    if (row < 0 || size_t(row) >= list.size() || !list[size_t(row)])
        return {};
    const RecentFindObject& find = *list[size_t(row)];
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
        return find.GetDisplayName();
    case 3:
        return find.GetDisplayDescription();
    default:
        return {};
    }
}

void CUDRecentFindsListData::RebuildList()
{
    DeleteAllItems();
    SetItemCount(int(m_expert.GetManager().GetObjectList().size()));
    Sort(100 + int(GetSortOrder()), 1, 0);
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}
