#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNScript.h"
#include "scripts/ScriptCommandManager.h"

#include <memory>
#include <optional>
#include <vector>

class IError;
class NativeScriptStep;
class ScriptView;
class DSFileUser;

// A script of a file open in the script workspace: when it is opened for
// editing, counts as changed, is committed, saved, reverted and renamed,
// who may edit it, and the editing of its steps, recorded for undo in the
// view's history (without a view nothing is recorded).
class NativeScript {
public:
    // What the object edits: a script, a button's step, a script of the
    // running script's call stack, a custom menu item's step. Only scripts
    // are opened in this program.
    enum Kind : int { kScript = 0, kButtonStep = 1, kCallStackScript = 2, kMenuItemStep = 3 };
    // Separator names: one hyphen-minus, or twelve em dashes.
    static const Vireo::unistring kSeparatorName;
    static const Vireo::unistring kSeparatorText;
    // Message list 329: the disable and enable texts, the undo texts.
    static constexpr int16_t kDisableText = 1997, kEnableText = 1998, kUndoWord = 2224, kRedoWord = 2225,
                             kCantUndo = 2226, kCantRedo = 2227;

    NativeScript(DSFileUser& file, Vireo::TNScript::Key key, ScriptView* view);
    ~NativeScript();
    NativeScript(const NativeScript&) = delete;
    NativeScript& operator=(const NativeScript&) = delete;

    int GetType() const { return kScript; }
    int GetTypeForStepDisplay() const { return GetType(); }
    bool IsReadOnly() const { return false; }
    bool HasAccess() const;
    bool CanCreateScripts() const { return m_mayCreateScripts; }
    void ReloadStepList();
    // Builds every step's display text once, so that showing them later
    // finds the names read.
    void Preflight();
    bool IsOpen() const;
    // Opens the script for editing; false (after saying why) when it cannot
    // be, or when it was changed elsewhere since it was last read.
    bool Open();
    bool StartEditing() { return Open(); }
    void Abort();
    bool Commit();

    // Steps; a selection is step indices in ascending order.
    int16_t GetStepCount();
    bool InsertStep(int16_t index, int stepID) { return InsertStep(index, stepID, true); }
    bool InsertStep(int16_t index, int stepID, bool takeSnapshot);
    bool ReplaceStep(int16_t index, int stepID);
    bool DeleteSteps(const StepSelection& selection, bool flag);
    bool Move(const StepSelection& selection, int target);
    bool Disable(const StepSelection& selection);
    Vireo::unistring GetDisableStepsCommandText(const StepSelection& selection);
    bool IsSelectionDisabled(const StepSelection& selection);
    bool Duplicate(const StepSelection& selection);
    // The step clipboard. A paste of text that holds no steps changes
    // nothing and answers false.
    void Copy(const StepSelection& selection);
    bool CanPasteScriptSteps();
    bool PasteSteps(int16_t index);
    // The wrappers, rebuilt after a change with each step's indentation.
    std::vector<NativeScriptStep*> GetScriptSteps();
    // Null outside the list.
    NativeScriptStep* GetScriptStep(int16_t index);
    void ForceRebuild() { m_rebuild = true; }

    bool IsDirty();
    // Asks to save, cancel or discard a changed script.
    bool CanClose();
    bool Revert(bool ask);
    // Checks the control steps, applies a pending name and commits.
    std::unique_ptr<IError> Save();

    // Breakpoints, in developer mode only.
    bool GetBreakpoint(int16_t index);
    bool ToggleBreakpoint(int16_t index);
    bool ClearBreakpoints();

    bool GetRunWithFullAccess() const;
    bool SetRunWithFullAccess(bool on);
    Vireo::unistring GetName() const;
    bool SetName(const Vireo::unistring& name);
    bool ValidateName(const Vireo::unistring& name, bool showError) const;
    static bool IsSeparatorName(const Vireo::unistring& name);
    bool IsPureSeparator();
    void SetIsANewScript(bool isNew) { m_isNew = isNew; }
    bool IsANewScript() const { return m_isNew; }

    // Undo through the view's history.
    bool CanUndo();
    bool CanRedo();
    // The steps to select afterwards, or null when nothing was undone or
    // there is nothing to select.
    const StepSelection* DoUndo();
    const StepSelection* DoRedo();
    Vireo::unistring GetUndoCommandText(bool plain);
    Vireo::unistring GetRedoCommandText(bool plain);
    Vireo::unistring GetUndoCommandText(bool reverseOrder, bool plain);
    Vireo::unistring GetRedoCommandText(bool reverseOrder, bool plain);
    void SaveStepSelectionBeforeCommand(const StepSelection& selection);
    void SaveStepSelectionAfterCommand(const StepSelection& selection);
    void SaveStepSelectionForFinalCommand(const StepSelection& selection);
    void SMU_SnapShotCommand(const StepSelection& selection);
    void SMU_DeleteLastCommand(bool always);
    void SMU_CreateSnapshotDisabler(bool option);
    void SMU_DeleteSnapshotDisabler();
    bool SMU_IsSnapshotEnabled();
    void SMU_SetWasCommandModified(bool modified);
    bool SMU_WasCommandModified();

    // The steps being edited, refreshed from the script.
    Vireo::ScriptStepListIter GetStepList();
    // Null outside the list.
    Vireo::TNScriptStep* GetVireoScriptStep(int16_t index);
    void SetDirty();
    void SendDirtyNotification();
    // The catalog reports a change of the script.
    void UpdateScript();

    Vireo::TNScript::Key GetKey() const { return m_key; }
    Vireo::HBAbstractKey GetCatalogKey() const;
    DSFileUser& GetFile() const { return m_file; }
    ScriptView* GetView() const { return m_view; }

private:
    // Null when the script is gone from the catalog.
    Vireo::TNScript* EngineScript() const;
    // 0 for a name the script may take.
    Vireo::Error NameError(const Vireo::unistring& name) const;
    // The script may be edited: access 3 or global access (error 9).
    bool HasEditAccess() const;
    // The view's history, when the view shows this script.
    ScriptCommandManager* Commands() const;
    void SnapShot(Vireo::UndoOperations op, const StepSelection& selection);
    // Undoes or redoes the newest command of the view's history.
    const StepSelection* RunHistory(bool redo);
    void AddEndIfOrLoop(int16_t index, int stepID);
    // Stores the script in the file and tells the file of the change.
    Vireo::Error CommitEngineScript();
    void ClearWrappers();
    // Drops the script's uncommitted changes, a rename among them.
    void AbortEngineScript();
    void BeginEditingCount();
    void EndEditingCount();

    DSFileUser& m_file;
    Vireo::TNScript::Key m_key;
    ScriptView* m_view;
    std::vector<std::unique_ptr<NativeScriptStep>> m_wrappers;
    Vireo::ScriptStepListIter m_steps;
    // The script's modification count when its steps were last read.
    std::optional<uint32_t> m_readCount;
    bool m_rebuild = true;
    bool m_mayCreateScripts = false;
    bool m_isNew = false;
    bool m_counted = false;
    Vireo::unistring m_pendingName;
    // The name before an uncommitted rename.
    std::optional<Vireo::unistring> m_nameBeforeRename;
    int32_t m_compatibility = 0;
    // Present while undo snapshots are off: the saved snapshots-enabled flag.
    std::optional<bool> m_snapshotDisabler;
};

// Copies one step to the end of another step list, through the step
// clipboard's XML, marked changed. Error 5 when nothing was copied.
Vireo::Error AddStep(Vireo::ScriptStepListIter& target, const Vireo::ScriptStepListIter& source,
    const Vireo::TNScriptStep* step);
