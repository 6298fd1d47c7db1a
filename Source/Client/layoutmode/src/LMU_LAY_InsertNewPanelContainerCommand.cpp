/*
 * Inserts a new panel container of the given kind as one undoable command; when none is created,
 * kCancelled is returned.
 */
#include "LMU_LAY_InsertNewPanelContainerCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_TabControl.h"
#include "Stratum/DBError.h"

LMU_LAY_InsertNewPanelContainerCommand::LMU_LAY_InsertNewPanelContainerCommand(TNDocWindow& window, uint8_t kind)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true), m_kind(kind)
{
}

Vireo::Error LMU_LAY_InsertNewPanelContainerCommand::LAY_InsertNewPanelContainer(TNDocWindow& window, uint8_t kind)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_LAY_InsertNewPanelContainerCommand>(window, kind));
}

Vireo::Error LMU_LAY_InsertNewPanelContainerCommand::ExecuteCommand()
{
    // Without the leading :: the name would find the static member, which starts a new command.
    return ::LAY_InsertNewPanelContainer(GetWindow(), m_kind) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
