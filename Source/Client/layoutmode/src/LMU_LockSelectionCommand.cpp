/*
 * Locks or unlocks the selection as one undoable command. The lock flag is fixed at construction
 * and picks both the work done and the undo operation recorded, kUndoLock or kUndoUnlock.
 */
#include "LMU_LockSelectionCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "Stratum/DBError.h"

LMU_LockSelectionCommand::LMU_LockSelectionCommand(TNDocWindow& window, bool lock)
    : LMU_Command(window, lock ? Vireo::kUndoLock : Vireo::kUndoUnlock, Vireo::kSnapshotPlain, true, true),
      m_lock(lock)
{
}

Vireo::Error LMU_LockSelectionCommand::LockSelection(TNDocWindow& window, bool lock)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_LockSelectionCommand>(window, lock));
}

Vireo::Error LMU_LockSelectionCommand::ExecuteCommand()
{
    // Nothing changed leaves no undo step.
    return LayoutCommands::LockSelection(GetWindow(), m_lock) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
