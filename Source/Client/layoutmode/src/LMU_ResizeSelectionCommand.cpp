/*
 * Runs a resize as an undoable command. The id waits in a member until execution, where a false
 * result from the layout operation is reported as kCancelled and a true one as an empty error.
 */
#include "LMU_ResizeSelectionCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "Stratum/DBError.h"

LMU_ResizeSelectionCommand::LMU_ResizeSelectionCommand(TNDocWindow& window, unsigned int id)
    : LMU_Command(window, Vireo::kUndoResize, Vireo::kSnapshotPlain, true, true), m_id(id)
{
}

Vireo::Error LMU_ResizeSelectionCommand::ResizeSelection(TNDocWindow& window, unsigned int id)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ResizeSelectionCommand>(window, id));
}

Vireo::Error LMU_ResizeSelectionCommand::ExecuteCommand()
{
    return LayoutCommands::ResizeSelection(GetWindow(), m_id) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
