/*
 * Runs an align or distribute in the layout as one undoable command: the static entry hands a new
 * command to the window's command manager, and execution passes the stored id to LayoutCommands.
 */
#include "LMU_AlignDistributeCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "Plinth/CommandIds.h"
#include "Stratum/DBError.h"

namespace {
}

// Only the two distribute ids get kUndoDistribute; any other id is recorded as kUndoAlign.
LMU_AlignDistributeCommand::LMU_AlignDistributeCommand(TNDocWindow& window, unsigned int id)
    : LMU_Command(window,
        id == cmd::kDistributeHorizontally || id == cmd::kDistributeVertically ? Vireo::kUndoDistribute
                                                                               : Vireo::kUndoAlign,
        Vireo::kSnapshotPlain, true, true),
      m_id(id)
{
}

Vireo::Error LMU_AlignDistributeCommand::AlignDistribute(TNDocWindow& window, unsigned int id)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_AlignDistributeCommand>(window, id));
}

Vireo::Error LMU_AlignDistributeCommand::ExecuteCommand()
{
    return LayoutCommands::AlignDistribute(GetWindow(), m_id) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
