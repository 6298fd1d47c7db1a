/*
 * The id is kept instead of a pointer, so a find deleted while the script ran is simply not found
 * by DoCommand.
 */
#include "SavedFindTrigger.h"

#include "app/TNAppFileUser.h"
#include "browse/SavedFindsManager.h"
#include "dialogs/TNError.h"

#include "Trellis/TNWindowModel.h"

void SavedFindTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
    if (auto* saved = file ? dynamic_cast<SavedFindsManager*>(file->GetSavedFindsManager()) : nullptr)
        TNError::HandleError(TNError(saved->DoCommand(window, m_id, m_perform)));
}
