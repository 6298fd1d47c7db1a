#include "scripts/ScriptCommandManager.h"

#include "scripts/SMU_Command.h"

namespace {

uint32_t NextManagerNumber()
{
    static uint32_t last = 0;
    return ++last;
}

}

ScriptCommandManager::ScriptCommandManager() : m_number(NextManagerNumber()) {}

SMU_Command* ScriptCommandManager::TopUndo() const
{
    return dynamic_cast<SMU_Command*>(GetTopUndoCommand());
}

SMU_Command* ScriptCommandManager::TopRedo() const
{
    return dynamic_cast<SMU_Command*>(GetTopRedoCommand());
}

void ScriptCommandManager::SaveStepSelectionBeforeCommand(const StepSelection& selection)
{
    if (SMU_Command* command = TopUndo())
        command->SetSelectionBefore(selection);
}

void ScriptCommandManager::SaveStepSelectionAfterCommand(const StepSelection& selection)
{
    if (SMU_Command* command = TopUndo())
        command->SetSelectionAfter(selection);
}

// The snapshot of the state after the newest command rides on that command
// here rather than standing on the redo list as a command of its own: an
// empty redo list after a redo is where the last command was redone.
const StepSelection* ScriptCommandManager::GetPreviouslySelectedSteps() const
{
    switch (GetLastAction()) {
    case kLastUndo: {
        const SMU_Command* command = TopRedo();
        return command ? &command->GetSelectionBefore() : nullptr;
    }
    case kLastRedo: {
        if (UndoCount() == 0)
            return nullptr;
        if (RedoCount() == 0)
            return &m_finalSelection;
        const SMU_Command* command = TopUndo();
        return command ? &command->GetSelectionAfter() : nullptr;
    }
    default:
        return nullptr;
    }
}

void ScriptCommandManager::SetWasCommandModified(bool modified)
{
    if (SMU_Command* command = TopUndo())
        command->SetWasModified(modified);
}

bool ScriptCommandManager::WasCommandModified() const
{
    const SMU_Command* command = TopUndo();
    return command && command->GetWasModified();
}

void ScriptCommandManager::DeleteLastCommandIfNotNeeded()
{
    const SMU_Command* command = TopUndo();
    if (command && command->GetOperation() == Vireo::kUndoText && !command->GetWasModified())
        DeleteLastCommand(true, true);
}
