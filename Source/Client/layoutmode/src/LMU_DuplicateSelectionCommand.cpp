/*
 * Duplicates the selection as one undo step and adds the last duplicated rectangle to what the
 * base class saves and restores. Both overrides wrap the base version, and a missing selection
 * manager just skips the rectangle.
 */
#include "LMU_DuplicateSelectionCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"
#include "Stratum/DBError.h"

LMU_DuplicateSelectionCommand::LMU_DuplicateSelectionCommand(TNDocWindow& window)
    : LMU_Command(window, Vireo::kUndoDuplicate, Vireo::kSnapshotPlain, true, true)
{
}

Vireo::Error LMU_DuplicateSelectionCommand::DuplicateSelection(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_DuplicateSelectionCommand>(window));
}

Vireo::Error LMU_DuplicateSelectionCommand::ExecuteCommand()
{
    return LayoutCommands::DuplicateSelection(GetWindow(), nullptr) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

Vireo::Error LMU_DuplicateSelectionCommand::SaveSnapShot(uint32_t id)
{
    if (SelectionViewManager* selection = GetWindow().GetSelectionViewManager())
        m_lastDuplicateRect = selection->GetLastDuplicateRect();
    return LMU_Command::SaveSnapShot(id);
}

void LMU_DuplicateSelectionCommand::RestoreSnapShot(uint32_t id)
{
    // The base call brings back the objects and tells the selection manager first; the rectangle
    // follows, so that it is set against the restored selection.
    LMU_Command::RestoreSnapShot(id);
    if (SelectionViewManager* selection = GetWindow().GetSelectionViewManager())
        selection->UpdateCascadingDuplicateLastSelection(m_lastDuplicateRect);
}
