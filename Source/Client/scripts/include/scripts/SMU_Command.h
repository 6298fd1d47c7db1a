#pragma once

#include "Plinth/Error.h"
#include "Plinth/RefCountedObj.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/CommandManagerBase.h"
#include "Trellis/TNScript.h"
#include "scripts/ScriptCommandManager.h"

#include <cstdint>

class ScriptView;
namespace Vireo {
class HBFile;
}

// A change of a script's steps undone by snapshot: before the change the
// view's history has the script's steps stored in the file, and undo reads
// them back. The command changes nothing itself; its caller makes the
// change. It keeps the steps selected before and after the change.
class SMU_Command : public Vireo::IUndoCommand {
public:
    // What a snapshot's storage key starts with: 63 (the layout editor's undo uses 62).
    static const Vireo::HBAbstractKey KScriptUndo;

    SMU_Command(ScriptView& view, Vireo::UndoOperations op, const StepSelection& selection,
        Vireo::SnapshotOption option, bool marksDirty);

    // Hands a new command to the view's history (unless snapshots are off
    // there); the change that follows is what undo takes back.
    static Vireo::Error SnapShotCommand(ScriptView& view, Vireo::UndoOperations op, const StepSelection& selection,
        Vireo::SnapshotOption option, bool marksDirty);

    Vireo::Error Execute() override;
    Vireo::Error Unexecute() override { return RestoreSnapShot(m_snapshotID); }
    Vireo::Error RedoExecute() override { return RedoExecute(m_snapshotID); }
    Vireo::Error RedoExecute(uint32_t id) override { return RestoreSnapShot(id); }
    Vireo::Error SaveSnapShot(uint32_t id) override;
    void DeleteSnapShot(uint32_t id) override;
    void SetMustUseSnapShot(bool on) override { m_useSnapshotRequired = on; }
    Vireo::UndoOperations GetOperation() const override { return m_operation; }
    void SetOperation(Vireo::UndoOperations op) override { m_operation = op; }
    uint32_t GetStorageID() const override { return m_snapshotID; }
    Vireo::SnapshotOption GetSnapshotOption() const override { return m_snapshotKind; }
    void RestoreDirtyFlag() override { SetDirtyFlag(m_wasDirty); }
    void SetDirtyFlag(bool dirty) override;
    uint32_t GetTimeStamp() const override { return m_createdMillis; }
    bool ShouldAdjustGraphicsObjectReferenceCount() const override { return false; }

    // 63, the history's number, the script's key and the snapshot id.
    Vireo::HBAbstractKey GetStorageKey(uint32_t id) const;
    // Puts the steps stored under the id in place; a missing record leaves
    // the script as it is, a damaged one too (error 805, shown). A record
    // without steps leaves none.
    Vireo::Error RestoreSnapShot(uint32_t id);

    const StepSelection& GetSelectionBefore() const { return m_selectionBefore; }
    const StepSelection& GetSelectionAfter() const { return m_selectionAfter; }
    void SetSelectionBefore(const StepSelection& selection) { m_selectionBefore = selection; }
    void SetSelectionAfter(const StepSelection& selection) { m_selectionAfter = selection; }
    bool GetWasModified() const { return m_wasModified; }
    void SetWasModified(bool modified) { m_wasModified = modified; }
    bool GetMustUseSnapShot() const { return m_useSnapshotRequired; }

protected:
    virtual Vireo::Error ExecuteCommand() { return {}; }
    virtual void BeginModify() {}
    virtual void EndModify() {}
    ScriptView& GetView() const { return m_view; }

private:
    bool ScriptIsOpen() const;

    ScriptView& m_view;
    Vireo::RefCountedObjPtr<Vireo::TNScript> m_editedScript;
    // The history deletes snapshots after the view's script object is gone.
    Vireo::TNScript::Key m_scriptKey;
    // The file outlives the view's history, which deletes the snapshots.
    Vireo::HBFile& m_storage;
    StepSelection m_selectionBefore;
    StepSelection m_selectionAfter;
    uint32_t m_createdMillis;
    uint32_t m_snapshotID = 0;
    uint32_t m_managerNumber;
    Vireo::UndoOperations m_operation;
    Vireo::SnapshotOption m_snapshotKind;
    bool m_wasDirty = false;
    bool m_wasModified = false;
    bool m_marksDirty;
    bool m_useSnapshotRequired = false;
};
