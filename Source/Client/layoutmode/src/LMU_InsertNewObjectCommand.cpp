/*
 * Inserts a new object, field or part, each through its own undoable command of the same shape: a
 * static entry gives the command to the command manager, and ExecuteCommand calls the matching
 * insert function and turns a false result into an error. That error makes the base class roll
 * back to its snapshot, if it has one.
 */
#include "layoutmode/LMU_InsertNewObjectCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/PART.h"
#include "Stratum/DBError.h"

LMU_InsertNewObjectCommand::LMU_InsertNewObjectCommand(TNDocWindow& window, uint8_t kind)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true), m_kind(kind)
{
}

Vireo::Error LMU_InsertNewObjectCommand::InsertNewObject(TNDocWindow& window, uint8_t kind)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_InsertNewObjectCommand>(window, kind));
}

Vireo::Error LMU_InsertNewObjectCommand::ExecuteCommand()
{
    return LAY_InsertNewObject(GetWindow(), m_kind) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

LMU_InsertNewFieldCommand::LMU_InsertNewFieldCommand(TNDocWindow& window, uint8_t toolMode)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true), m_toolMode(toolMode)
{
}

Vireo::Error LMU_InsertNewFieldCommand::InsertNewField(TNDocWindow& window, uint8_t toolMode)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_InsertNewFieldCommand>(window, toolMode));
}

Vireo::Error LMU_InsertNewFieldCommand::ExecuteCommand()
{
    return LAY_InsertNewField(GetWindow(), m_toolMode) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

LMU_InsertNewPartCommand::LMU_InsertNewPartCommand(TNDocWindow& window)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true)
{
}

Vireo::Error LMU_InsertNewPartCommand::InsertNewPart(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_InsertNewPartCommand>(window));
}

// EndModify in the base class clears the flag again, whether or not a part was added.
Vireo::Error LMU_InsertNewPartCommand::ExecuteCommand()
{
    // The dialog's change belongs to this step.
    GetWindow().SetSnapshotTaken(true);
    // A failed part insert reports -1 here, where the object and field commands report kCancelled.
    constexpr int16_t kNothingAdded = -1;
    return PART_InsertNewPart(GetWindow()) ? Vireo::Error() : Vireo::Error(kNothingAdded);
}
