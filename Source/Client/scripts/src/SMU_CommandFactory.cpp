/*
 * Makes the final snapshot command with the manager's final selection and without dirty marking,
 * since recording the state changes no step.
 */
#include "SMU_CommandFactory.h"

#include "scripts/SMU_Command.h"
#include "scripts/ScriptView.h"

std::unique_ptr<Vireo::IUndoCommand> SMU_CommandFactory::CreateFinalSnapshotCommand(Vireo::UndoOperations op,
    Vireo::SnapshotOption option)
{
    if (!m_view.GetScript())
        return nullptr;
    return std::make_unique<SMU_Command>(m_view, op, m_view.GetCommandManager().GetFinalSelection(), option, false);
}
