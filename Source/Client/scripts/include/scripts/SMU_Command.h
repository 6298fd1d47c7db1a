#pragma once

#include "Plinth/Error.h"
#include "Trellis/CommandManagerBase.h"
#include "scripts/ScriptCommandManager.h"

class ScriptView;

// A change of a script's steps undone by snapshot: before the change the
// view's history stores the steps and the selection, and undo puts them
// back. The command changes nothing itself; its caller makes the change.
class SMU_Command : public Vireo::IUndoCommand {
public:
    SMU_Command(ScriptView& view, Vireo::UndoOperations op, StepSelection selection, Vireo::SnapshotOption option,
        bool flag);

    // Hands a new command to the view's history (unless snapshots are off
    // there); the change that follows is what undo takes back.
    static Vireo::Error SnapShotCommand(ScriptView& view, Vireo::UndoOperations op, const StepSelection& selection,
        Vireo::SnapshotOption option, bool flag);

    Vireo::Error Execute() override { return {}; }
    Vireo::Error Unexecute() override { return Restore(m_storageID); }
    Vireo::Error RedoExecute() override { return {}; }
    Vireo::Error RedoExecute(uint32_t id) override { return Restore(id); }
    Vireo::Error SaveSnapShot(uint32_t id) override;
    void DeleteSnapShot(uint32_t id) override;
    Vireo::UndoOperations GetOperation() const override { return m_operation; }
    void SetOperation(Vireo::UndoOperations op) override { m_operation = op; }
    uint32_t GetStorageID() const override { return m_storageID; }
    Vireo::SnapshotOption GetSnapshotOption() const override { return m_option; }
    void RestoreDirtyFlag() override;
    void SetDirtyFlag(bool dirty) override;

private:
    Vireo::Error Restore(uint32_t id);

    ScriptView& m_view;
    Vireo::UndoOperations m_operation;
    StepSelection m_selection;
    Vireo::SnapshotOption m_option;
    uint32_t m_storageID = 0;
    bool m_dirtyAtConstruction = false;
};
