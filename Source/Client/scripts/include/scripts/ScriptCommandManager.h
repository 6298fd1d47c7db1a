#pragma once

#include "Trellis/CommandManagerBase.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <vector>

// Step indices from 0, in ascending order.
using StepSelection = std::vector<int16_t>;

class SMU_Command;

// The undo history of a script view. Its commands keep their snapshots in
// the file under this history's number; the history remembers which steps
// were selected around each command, to select them again after an undo
// or redo.
class ScriptCommandManager : public Vireo::CommandManagerBase {
public:
    ScriptCommandManager();

    // Tells two views of one script apart in the snapshot keys.
    uint32_t GetManagerNumber() const { return m_number; }

    // The selection before and after the newest command, and after the
    // last one (what a redo of it selects).
    void SaveStepSelectionBeforeCommand(const StepSelection& selection);
    void SaveStepSelectionAfterCommand(const StepSelection& selection);
    void SaveStepSelectionForFinalCommand(const StepSelection& selection) { m_finalSelection = selection; }
    const StepSelection& GetFinalSelection() const { return m_finalSelection; }
    // The steps to select after the last undo or redo; null when there is
    // nothing to select.
    const StepSelection* GetPreviouslySelectedSteps() const;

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
    void SetWasCommandModified(bool modified);
    bool WasCommandModified() const;
    // Drops a newest parameter-edit snapshot that nothing modified.
    void DeleteLastCommandIfNotNeeded();

private:
    SMU_Command* TopUndo() const;
    SMU_Command* TopRedo() const;

    uint32_t m_number;
    StepSelection m_finalSelection;
    uint32_t m_savePointKey = 0;
    bool m_snapshotsEnabled = true;
    bool m_disableOption = false;
    bool m_committing = false;
    bool m_revertAtSavePoint = true;
};
