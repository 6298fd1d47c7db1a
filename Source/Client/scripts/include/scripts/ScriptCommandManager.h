#pragma once

#include "Trellis/CommandManagerBase.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <map>
#include <vector>

// Step indices from 0, in ascending order.
using StepSelection = std::vector<int16_t>;

// The undo history of a script view: snapshot commands keep the script's
// steps and the selection under their ids here, and the history remembers
// which steps to select after an undo or redo.
class ScriptCommandManager : public Vireo::CommandManagerBase {
public:
    struct Snapshot {
        std::vector<Vireo::TNScriptStep> steps;
        StepSelection selection;
    };

    void StoreSnapshot(uint32_t id, Snapshot snapshot) { m_snapshots[id] = std::move(snapshot); }
    // Null when nothing is stored under the id.
    const Snapshot* FindSnapshot(uint32_t id) const;
    void DeleteSnapshot(uint32_t id) { m_snapshots.erase(id); }
    size_t SnapshotCount() const { return m_snapshots.size(); }

    // The selection of the newest command before and after it ran; the one
    // after is what the snapshot of its result keeps.
    void SaveStepSelectionBeforeCommand(const StepSelection& selection) { m_before = selection; }
    void SaveStepSelectionAfterCommand(const StepSelection& selection) { m_after = selection; }
    void SaveStepSelectionForFinalCommand(const StepSelection& selection) { m_after = selection; }
    const StepSelection& GetSelectionBeforeCommand() const { return m_before; }
    const StepSelection& GetSelectionAfterCommand() const { return m_after; }
    const StepSelection& GetPreviouslySelectedSteps() const { return m_previous; }
    void SetPreviouslySelectedSteps(const StepSelection& selection) { m_previous = selection; }

    bool GetSnapshotsEnabled() const { return m_snapshotsEnabled; }
    void SetSnapshotsEnabled(bool on) { m_snapshotsEnabled = on; }
    bool GetDisableOption() const { return m_disableOption; }
    void SetDisableOption(bool on) { m_disableOption = on; }
    // Set while a commit runs, so that the change it reports does not
    // reach the history.
    bool GetCommitting() const { return m_committing; }
    void SetCommitting(bool on) { m_committing = on; }
    // Undoing back to the save point drops the script's changes.
    bool GetRevertAtSavePoint() const { return m_revertAtSavePoint; }
    void SetRevertAtSavePoint(bool on) { m_revertAtSavePoint = on; }
    uint32_t GetSavePointKey() const { return m_savePointKey; }
    void SetSavePointKey(uint32_t key) { m_savePointKey = key; }

    // Whether the newest command changed anything after its snapshot.
    void SetWasCommandModified(bool modified) { m_lastModified = modified; }
    bool WasCommandModified() const { return m_lastModified; }
    // A new snapshot command became the newest.
    void CommandAdded() { m_lastModified = false; }
    // Drops a newest parameter-edit snapshot that nothing modified.
    void DeleteLastCommandIfNotNeeded();

private:
    std::map<uint32_t, Snapshot> m_snapshots;
    StepSelection m_before;
    StepSelection m_after;
    StepSelection m_previous;
    uint32_t m_savePointKey = 0;
    bool m_snapshotsEnabled = true;
    bool m_disableOption = false;
    bool m_committing = false;
    bool m_revertAtSavePoint = true;
    bool m_lastModified = false;
};
