/*
 * Replays a recent find postponed by a pending script trigger, passing the saved ID and perform
 * flag to DoCommand, which loads the requests again.
 */
#include "RecentFindTrigger.h"

#include "app/TNAppFileUser.h"
#include "browse/RecentFindsManager.h"
#include "dialogs/TNError.h"

#include "Trellis/TNWindowModel.h"

void RecentFindTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
    if (auto* recents = file ? dynamic_cast<RecentFindsManager*>(file->GetRecentFindsManager()) : nullptr)
        TNError::HandleError(TNError(recents->DoCommand(window, m_id, m_perform)));
}
