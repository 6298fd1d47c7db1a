/*
 * Runs a reorder as an undoable command and translates its bool result for the command manager:
 * true becomes an empty error, false becomes kCancelled. The id is stored at construction and
 * passed on unchanged at execution.
 */
#include "LMU_ReorderSelectionCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "Stratum/DBError.h"

LMU_ReorderSelectionCommand::LMU_ReorderSelectionCommand(TNDocWindow& window, unsigned int id)
    : LMU_Command(window, Vireo::kUndoReorder, Vireo::kSnapshotPlain, true, true), m_id(id)
{
}

Vireo::Error LMU_ReorderSelectionCommand::ReorderSelection(TNDocWindow& window, unsigned int id)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ReorderSelectionCommand>(window, id));
}

Vireo::Error LMU_ReorderSelectionCommand::ExecuteCommand()
{
    return LayoutCommands::ReorderSelection(GetWindow(), m_id) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
