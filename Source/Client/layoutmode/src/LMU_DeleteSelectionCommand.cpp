/*
 * Deletes the selection as one undoable command, with the confirm choice carried unchanged to
 * LayoutCommands::DeleteSelection. A false result from there becomes kCancelled, which makes the
 * base class's Execute put back the snapshot if one was saved.
 */
#include "layoutmode/LMU_DeleteSelectionCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "Stratum/DBError.h"

LMU_DeleteSelectionCommand::LMU_DeleteSelectionCommand(TNDocWindow& window, bool confirm)
    : LMU_Command(window, Vireo::kUndoDelete, Vireo::kSnapshotPlain, true, true), m_confirm(confirm)
{
}

Vireo::Error LMU_DeleteSelectionCommand::DeleteSelection(TNDocWindow& window, bool confirm)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_DeleteSelectionCommand>(window, confirm));
}

Vireo::Error LMU_DeleteSelectionCommand::ExecuteCommand()
{
    // Nothing removed leaves no undo step.
    return LayoutCommands::DeleteSelection(GetWindow(), m_confirm) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
