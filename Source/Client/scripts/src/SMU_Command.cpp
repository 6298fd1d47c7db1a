#include "scripts/SMU_Command.h"

#include "scripts/NativeScript.h"
#include "scripts/ScriptView.h"

SMU_Command::SMU_Command(ScriptView& view, Vireo::UndoOperations op, StepSelection selection,
    Vireo::SnapshotOption option, bool)
    : m_view(view), m_operation(op), m_selection(std::move(selection)), m_option(option)
{
    if (NativeScript* script = m_view.GetScript())
        m_dirtyAtConstruction = script->IsDirty();
}

Vireo::Error SMU_Command::SnapShotCommand(ScriptView& view, Vireo::UndoOperations op,
    const StepSelection& selection, Vireo::SnapshotOption option, bool flag)
{
    ScriptCommandManager& commands = view.GetCommandManager();
    if (!commands.GetSnapshotsEnabled())
        return {};
    Vireo::Error e = commands.DoCommand(std::make_unique<SMU_Command>(view, op, selection, option, flag));
    if (!e)
        commands.CommandAdded();
    return e;
}

Vireo::Error SMU_Command::SaveSnapShot(uint32_t id)
{
    NativeScript* script = m_view.GetScript();
    if (!script)
        return Vireo::Error(3);
    if (!m_storageID)
        m_storageID = id;
    m_view.GetCommandManager().StoreSnapshot(id, { script->GetStepList()->Steps(), m_selection });
    return {};
}

void SMU_Command::DeleteSnapShot(uint32_t id)
{
    m_view.GetCommandManager().DeleteSnapshot(id);
}

Vireo::Error SMU_Command::Restore(uint32_t id)
{
    NativeScript* script = m_view.GetScript();
    ScriptCommandManager& commands = m_view.GetCommandManager();
    const ScriptCommandManager::Snapshot* snapshot = commands.FindSnapshot(id);
    if (!script || !snapshot)
        return Vireo::Error(3);
    commands.SetPreviouslySelectedSteps(snapshot->selection);
    return script->RestoreSteps(snapshot->steps);
}

void SMU_Command::RestoreDirtyFlag()
{
    SetDirtyFlag(m_dirtyAtConstruction);
}

void SMU_Command::SetDirtyFlag(bool dirty)
{
    NativeScript* script = m_view.GetScript();
    if (!script)
        return;
    if (dirty)
        script->SetDirty();
    else if (m_view.GetCommandManager().GetRevertAtSavePoint())
        script->Abort();
}
