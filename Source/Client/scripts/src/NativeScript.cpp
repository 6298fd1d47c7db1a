/*
 * Edits one script of a file for a view, working on the engine script's own step list until a
 * commit stores it. A typical edit opens the script, takes an undo snapshot, changes m_steps,
 * marks the script dirty and sets m_rebuild, which makes the next GetScriptSteps create new step
 * wrappers. Save scans the steps, applies the pending name and compatibility and commits; Revert
 * and Abort drop the open edit and read the list again. Undo, snapshots and the save point belong
 * to the view's command manager, which is reachable only while that view shows this script.
 */
#include "scripts/NativeScript.h"

#include "app/AppUpdateCommand.h"
#include "app/MenuState.h"
#include "DesignSurface/DSFileUser.h"
#include "calc/NativeScriptError.h"
#include "dialogs/TNError.h"
#include "framework/CMacApp.h"
#include "importexport/ItemExchange.h"
#include "scripts/EditWorkspaceModel.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/SMU_Command.h"
#include "scripts/ScanScript.h"
#include "scripts/ScriptView.h"
#include "scripts/ScriptingManager.h"
#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBResource.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/XMLIScriptStep.h"
#include "Trellis/XMLScriptStep.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "Stratum/DBError.h"

namespace {

constexpr int kStepIf = Vireo::ScriptRuntimeBase::kStepIf;
constexpr int kStepElse = Vireo::ScriptRuntimeBase::kStepElse;
constexpr int kStepEndIf = Vireo::ScriptRuntimeBase::kStepEndIf;
constexpr int kStepLoop = Vireo::ScriptRuntimeBase::kStepLoop;
constexpr int kStepEndLoop = Vireo::ScriptRuntimeBase::kStepEndLoop;
constexpr int kStepElseIf = Vireo::ScriptRuntimeBase::kStepElseIf;
constexpr int16_t kNoAccess = 9;
constexpr int16_t kMissing = 108;
constexpr int16_t kNameInUse = 13;
constexpr int16_t kListFull = 2;
constexpr int16_t kUnbalancedBlocks = 3702;
constexpr int16_t kConfirmClose = 3201;
constexpr int16_t kConfirmRevert = 3213;
constexpr int16_t kConfirmHaltAndSave = 3252;
// Menu update code after a script was saved.
constexpr int kScriptsSaved = 8;

Vireo::unistring Text(int16_t index)
{
    return Vireo::DBResource::GetResourceString(329, index);
}

// The verb and the operation's name, in the order the language puts them.
Vireo::unistring CommandText(const Vireo::unistring& word, const Vireo::unistring& name, bool reverseOrder)
{
    Vireo::unistring text = reverseOrder ? name : word;
    text += u' ';
    text += (reverseOrder ? word : name).str();
    return text;
}

bool InsideList(const Vireo::ScriptStepList& list, int16_t index)
{
    return index >= 0 && index < list.Count();
}

bool IsDeveloperMode()
{
    return gCMacApp && gCMacApp->IsDeveloperMode();
}

}

const Vireo::unistring NativeScript::kSeparatorName(u"-");
const Vireo::unistring NativeScript::kSeparatorText(u"\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014");

NativeScript::NativeScript(DSFileUser& file, Vireo::TNScript::Key key, ScriptView* view)
    : m_file(file), m_key(key), m_view(view)
{
    if (Vireo::TNScript* script = EngineScript()) {
        // Compatibility is kept within 0 to 6: a stored 6 stays, while -1 or 7 becomes 0. Save
        // writes m_compatibility back to the script.
        const int32_t stored = script->GetCompatibility();
        m_compatibility = stored < 0 || stored >= 7 ? 0 : stored;
    }
}

// Unsaved edits end here, because an open script is aborted and not committed. If a snapshot
// disabler is held, the view's command manager gets its setting back, so the view must still exist
// at that point. The editing count taken by Open is released last.
NativeScript::~NativeScript()
{
    if (IsOpen())
        AbortEngineScript();
    ClearWrappers();
    SMU_DeleteSnapshotDisabler();
    EndEditingCount();
}

// The script is looked up by key at each call, so one that has left the catalog shows up as null,
// and callers have to test for that. The bare pointer does not keep the script alive.
Vireo::TNScript* NativeScript::EngineScript() const
{
    return m_file.GetScriptCatalog().GetScript(m_key).get();
}

Vireo::HBAbstractKey NativeScript::GetCatalogKey() const
{
    return Vireo::HBSerialKey<7>(m_key);
}

// Null without a view, and also when the view has moved on to another script. Callers then skip
// undo, snapshots and save points, while the edit itself still goes ahead.
ScriptCommandManager* NativeScript::Commands() const
{
    return m_view && m_view->GetScript() == this ? &m_view->GetCommandManager() : nullptr;
}

// The step edits here call this after Open and before they touch m_steps, so that the snapshot
// sees the steps as they were. Taken later, it would hold the edited list and undo would have
// nothing to return to.
void NativeScript::SnapShot(Vireo::UndoOperations op, const StepSelection& selection)
{
    if (Commands())
        SMU_Command::SnapShotCommand(*m_view, op, selection, Vireo::kSnapshotPlain, false);
}

// The workspace model decides when there is one; without a view or a model the answer is yes.
bool NativeScript::HasAccess() const
{
    if (m_view && m_view->GetWorkspaceModel())
        return m_view->GetWorkspaceModel()->HasAccess(m_key, false);
    return true;
}

// A separate test from HasAccess: it needs an existing script and either script access 3 or global
// access to the file. InsertStep, GetScriptSteps and RunHistory ask this one, whereas deleting,
// duplicating and disabling ask HasAccess.
bool NativeScript::HasEditAccess() const
{
    const Vireo::TNScript* script = EngineScript();
    return script && (script->GetScriptAccess() == 3 || m_file.HasGlobalAccess());
}

// Open calls this on each success, but m_counted lets one call through until EndEditingCount, so
// the file's count rises and falls by one per object. Scripts edited outside a workspace are not
// counted.
void NativeScript::BeginEditingCount()
{
    if (m_counted || !m_view || !m_view->GetWorkspaceModel())
        return;
    m_file.BeginScriptEditing();
    m_counted = true;
}

void NativeScript::EndEditingCount()
{
    if (!m_counted)
        return;
    m_file.EndScriptEditing();
    m_counted = false;
}

// A missing script gives an empty list, so m_steps can be used after this call without a null test
// on that account. The modification count is stored together with the list because Open compares
// the two moments.
void NativeScript::ReloadStepList()
{
    Vireo::TNScript* script = EngineScript();
    m_steps = script ? script->GetStepList() : Vireo::MakeRefCounted<Vireo::ScriptStepList>();
    if (script)
        m_readCount = script->GetModificationCount();
}

// Reads the list again at each call, unlike GetVireoScriptStep and GetStepCount, which use the
// list already held. It also brings m_readCount up to date, so a change made elsewhere counts as
// seen and no longer makes Open refuse.
Vireo::ScriptStepListIter NativeScript::GetStepList()
{
    ReloadStepList();
    return m_steps;
}

Vireo::TNScriptStep* NativeScript::GetVireoScriptStep(int16_t index)
{
    if (!m_steps)
        ReloadStepList();
    return m_steps->Get(index);
}

// The display strings are built and dropped, so only the work done inside GetDisplayString
// remains.
void NativeScript::Preflight()
{
    if (Vireo::ScriptStepListIter steps = GetStepList())
        for (const Vireo::TNScriptStep& step : steps->Steps())
            (void)Vireo::ScriptStep::GetDisplayString(step, true);
}

bool NativeScript::IsOpen() const
{
    const Vireo::TNScript* script = EngineScript();
    return script && script->IsOpen();
}

// Every edit goes through here, and may be repeated on a script that is already open. False means
// that the caller must not change the steps: the script is missing, the engine refused to open it,
// or the steps on screen are out of date.
bool NativeScript::Open()
{
    Vireo::TNScript* script = EngineScript();
    if (!script) {
        TNError::HandleError(TNError(kMissing));
        return false;
    }
    // Both values are taken before the engine opens the script, since the test below is about the
    // state the script was in until now.
    const bool wasOpen = script->IsOpen();
    const uint32_t count = script->GetModificationCount();
    if (Vireo::Error e = script->Open(script->GetScriptAccess() != 1 && m_file.HasGlobalAccess(), false)) {
        TNError::HandleError(e);
        return false;
    }
    // Guards against editing by indices of an old list. If the steps were read at count 4 and the
    // script now stands at 5, a running script is halted, the workspace is told to refresh and the
    // edit is refused. An engine script that was just opened for nothing is aborted again.
    // m_readCount is not changed here; reading the list again does that.
    if (!wasOpen && m_readCount && *m_readCount != count) {
        m_rebuild = true;
        if (Vireo::ScriptRuntimeBase* runtime = m_file.GetScriptRuntime())
            runtime->HaltScript();
        ScriptingManager::TheManager().SendWorkspaceNotification(m_file, ScriptingManager::kRefresh, GetCatalogKey());
        if (!script->IsModified())
            AbortEngineScript();
        return false;
    }
    m_steps = script->GetStepList();
    m_readCount = count;
    m_rebuild = false;
    BeginEditingCount();
    return true;
}

// A rename is set directly on the engine script, so the name from before it is put back after the
// abort. m_steps is left alone; Abort and Revert reload it themselves.
void NativeScript::AbortEngineScript()
{
    Vireo::TNScript* script = EngineScript();
    if (!script)
        return;
    script->Abort();
    if (m_nameBeforeRename)
        script->SetName(*m_nameBeforeRename);
    m_nameBeforeRename.reset();
}

void NativeScript::Abort()
{
    AbortEngineScript();
    ReloadStepList();
    m_rebuild = true;
}

Vireo::Error NativeScript::CommitEngineScript()
{
    Vireo::TNScript* script = EngineScript();
    if (!script)
        return Vireo::Error(kMissing);
    ScriptCommandManager* commands = Commands();
    // The previous state of the flag is kept and put back, instead of plain false, so a commit
    // inside another commit does not end the outer one's marking. It is restored before the error
    // return as well.
    const bool committing = commands && commands->GetCommitting();
    if (commands)
        commands->SetCommitting(true);
    Vireo::Error e = script->Commit();
    if (!e)
        e = m_file.SaveSolution();
    // The catalog change is announced only once the solution is saved, and while the committing
    // flag is still up, so that whoever reacts can tell it from a foreign change.
    if (!e)
        m_file.OnCatalogChange(Vireo::KScriptDefs, GetCatalogKey());
    if (commands)
        commands->SetCommitting(committing);
    if (e)
        return e;
    // From here the new name is the stored one. Keeping the old name would make a later abort undo
    // a rename that has been committed.
    m_nameBeforeRename.reset();
    m_readCount = script->GetModificationCount();
    m_steps = script->GetStepList();
    if (commands) {
        // The save point takes the count as it is after the commit, the same value that
        // m_readCount now holds.
        commands->SetSavePointKey(script->GetModificationCount());
        commands->UpdateSavePointID();
    }
    return {};
}

bool NativeScript::Commit()
{
    Vireo::Error e = CommitEngineScript();
    if (e)
        TNError::HandleError(e);
    return !e;
}

int16_t NativeScript::GetStepCount()
{
    if (!m_steps)
        ReloadStepList();
    return m_steps->Count();
}

// With takeSnapshot false the step joins the undo entry of the insertion that caused it, which is
// how an If and its End If are undone together.
bool NativeScript::InsertStep(int16_t index, int stepID, bool takeSnapshot)
{
    if (!HasEditAccess()) {
        TNError::HandleError(TNError(kNoAccess));
        return false;
    }
    if (!Open())
        return false;
    if (takeSnapshot)
        SnapShot(Vireo::kUndoInsert, {});
    const int16_t added = m_steps->Add(int16_t(stepID), true);
    if (added < 0)
        return false;
    // The new step is added first and then moved into place. When Add returns 5, index 2 moves the
    // step to 2, while -1 or 9 leaves it at 5.
    const int16_t at = index < 0 || index > added ? added : index;
    m_steps->Reorder(added, 1, at);
    AddEndIfOrLoop(at, stepID);
    m_rebuild = true;
    SendDirtyNotification();
    return true;
}

// An If placed at 2 gets its End If at 3, and a Loop its End Loop likewise. The call back into
// InsertStep ends there, because the closing steps add nothing themselves.
void NativeScript::AddEndIfOrLoop(int16_t index, int stepID)
{
    if (stepID == kStepIf)
        InsertStep(int16_t(index + 1), kStepEndIf, false);
    else if (stepID == kStepLoop)
        InsertStep(int16_t(index + 1), kStepEndLoop, false);
}

// Takes no snapshot of its own. Replace answers with an error, so a true result means failure; the
// script has been marked dirty by then.
bool NativeScript::ReplaceStep(int16_t index, int stepID)
{
    if (!Open())
        return false;
    SetDirty();
    if (m_steps->Replace(index, int16_t(stepID)))
        return false;
    AddEndIfOrLoop(index, stepID);
    m_rebuild = true;
    return true;
}

bool NativeScript::DeleteSteps(const StepSelection& selection, bool flag)
{
    // A disabler left from an earlier command would keep the snapshot below from being recorded,
    // so it goes first. Duplicate, Disable and PasteSteps begin in the same way.
    SMU_DeleteSnapshotDisabler();
    SMU_DeleteLastCommand(false);
    if (!HasAccess() || !Open())
        return false;
    SnapShot(flag ? Vireo::kUndoDeleteFlagged : Vireo::kUndoDelete, selection);
    int16_t deleted = 0;
    for (int16_t index : selection) {
        // Needs the selection in ascending order, because each deletion shifts the later steps up
        // by one. For 2, 4, 5 the steps removed are at 2, then 4 - 1 = 3, then 5 - 2 = 3. The
        // first index outside the list ends the loop.
        const int16_t now = int16_t(index - deleted);
        if (index < 0 || !InsideList(*m_steps, now))
            break;
        m_steps->Delete(now);
        ++deleted;
    }
    m_rebuild = true;
    SetDirty();
    return true;
}

// The target is a gap in the list before the move, and the selection must be ascending. The steps
// are first taken to the end one by one, then brought back to the target as a block in their old
// order. A single bad index refuses the whole move before anything is changed.
bool NativeScript::Move(const StepSelection& selection, int target)
{
    if (target < 0 || selection.empty() || !Open())
        return false;
    const int16_t n = m_steps->Count();
    for (int16_t index : selection)
        if (!InsideList(*m_steps, index))
            return false;
    // Reorder takes 16-bit positions, and a larger target would be cut when converted. Smaller
    // ones past the end are allowed and limited further down.
    if (target >= 0x8000)
        return false;
    SnapShot(Vireo::kUndoReorder, selection);
    SetDirty();
    const int asked = target;
    int16_t k = 0;
    for (int16_t index : selection) {
        const int16_t now = int16_t(index - k);
        m_steps->Reorder(now, 1, int16_t(n - 1));
        // Each step taken from above the target moves the gap up by one. With steps A to F,
        // selection 1, 2 and target 5, the list becomes A D E F B C and the target 3.
        if (now < target)
            --target;
        ++k;
    }
    // The block cannot start later than the count less its own size: 6 steps with 2 moving allow
    // at most 4.
    target = std::min(target, n - int(selection.size()));
    // The last step is put at the same place each time, so the block comes back in its original
    // order. In the example C goes to 3, then B to 3, giving A D E B C F.
    for (size_t i = 0; i < selection.size(); ++i)
        m_steps->Reorder(int16_t(n - 1), 1, int16_t(target));
    const int first = selection.front() > asked ? asked : selection.front();
    const int last = selection.front() > asked ? selection.back() : asked - 1;
    for (auto& wrapper : m_wrappers)
        if (wrapper->GetIndex() >= first && wrapper->GetIndex() <= last)
            wrapper->InvalidateParameters();
    m_rebuild = true;
    return true;
}

// The copies follow the last selected step as a block. An empty selection succeeds, though the
// script has been opened by then.
bool NativeScript::Duplicate(const StepSelection& selection)
{
    SMU_DeleteSnapshotDisabler();
    SMU_DeleteLastCommand(false);
    if (!HasAccess() || !Open())
        return false;
    if (selection.empty())
        return true;
    SnapShot(Vireo::kUndoDuplicate, selection);
    SetDirty();
    bool full = false;
    int insertion = selection.back();
    for (int16_t index : selection) {
        if (!InsideList(*m_steps, index))
            break;
        // A full list stops the loop but keeps the copies already made, and the method then
        // returns false.
        if (m_steps->Count() >= Vireo::ScriptStepList::kMaxSteps) {
            full = true;
            break;
        }
        // Copies go behind the last selected step, so the remaining source indices stay valid. In
        // a list of 5 with selection 1, 3 the copies land at 4 and 5.
        insertion = std::min<int>(m_steps->Count(), insertion + 1);
        const int16_t copy = m_steps->Duplicate(index);
        m_steps->Reorder(copy, 1, int16_t(insertion));
    }
    m_rebuild = true;
    return !full;
}

// One enabled step is enough for false. An empty selection gives true, so both callers in this
// class test for that themselves.
bool NativeScript::IsSelectionDisabled(const StepSelection& selection)
{
    if (!m_steps)
        ReloadStepList();
    for (int16_t index : selection)
        if (const Vireo::TNScriptStep* step = m_steps->Get(index); step && step->IsStepEnabled())
            return false;
    return true;
}

Vireo::unistring NativeScript::GetDisableStepsCommandText(const StepSelection& selection)
{
    return Text(!selection.empty() && IsSelectionDisabled(selection) ? kEnableText : kDisableText);
}

bool NativeScript::Disable(const StepSelection& selection)
{
    SMU_DeleteSnapshotDisabler();
    SMU_DeleteLastCommand(false);
    if (selection.empty() || !HasAccess() || !Open())
        return false;
    // This works as a toggle for the whole selection. With one step enabled and one disabled both
    // become disabled, and the next call enables both. It is decided before the loop, because the
    // loop changes what the question would answer.
    const bool enable = IsSelectionDisabled(selection);
    SnapShot(enable ? Vireo::kUndoEnable : Vireo::kUndoDisable, selection);
    for (int16_t index : selection)
        if (Vireo::TNScriptStep* step = m_steps->Get(index)) {
            step->enabled = enable;
            step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
        }
    SetDirty();
    m_rebuild = true;
    return true;
}

void NativeScript::Copy(const StepSelection& selection)
{
    if (selection.empty())
        return;
    CopyScriptSteps(GetStepList(), selection);
}

bool NativeScript::CanPasteScriptSteps()
{
    return ::CanPasteScriptSteps() && HasAccess() && !IsReadOnly();
}

bool NativeScript::PasteSteps(int16_t index)
{
    SMU_DeleteSnapshotDisabler();
    SMU_DeleteLastCommand(false);
    if (!CanPasteScriptSteps())
        return false;
    // The steps are read into a list of their own first, so that a paste
    // that fails leaves the script as it is.
    auto pasted = Vireo::MakeRefCounted<Vireo::ScriptStepList>();
    Vireo::Error e = ::PasteScriptSteps(pasted, -1, &m_file, GetName());
    // The pasted steps alone need not form whole blocks; the script they
    // join is scanned when it is saved.
    if (e.Code() == kUnbalancedBlocks && pasted->Count() > 0)
        e = {};
    // A cancelled paste ends without a message, since the user chose it.
    if (e && e.Code() != Vireo::DBErr::kCancelled)
        TNError::HandleError(e);
    if (e || pasted->Count() == 0)
        return false;
    if (!Open())
        return false;
    // A paste that does not fit is refused as a whole, unlike Duplicate, which keeps what fitted.
    if (m_steps->Count() + pasted->Count() > Vireo::ScriptStepList::kMaxSteps) {
        TNError::HandleError(TNError(kListFull));
        return false;
    }
    SnapShot(Vireo::kUndoPastePicture, {});
    SetDirty();
    int16_t at = index < 0 || index > m_steps->Count() ? m_steps->Count() : index;
    for (Vireo::TNScriptStep& step : pasted->TakeSteps()) {
        const int16_t added = m_steps->Add(step.id, true);
        *m_steps->Get(added) = std::move(step);
        // The flag has to come after the assignment, which replaces the whole step including its
        // state.
        m_steps->Get(added)->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
        m_steps->Reorder(added, 1, at++);
    }
    m_rebuild = true;
    return true;
}

void NativeScript::ClearWrappers()
{
    m_wrappers.clear();
}

// The pointers belong to m_wrappers and last until the next rebuild, so callers should not hold
// them across an edit. Without edit access the wrappers are dropped and the list is empty.
std::vector<NativeScriptStep*> NativeScript::GetScriptSteps()
{
    if (!HasEditAccess()) {
        ClearWrappers();
        return {};
    }
    if (m_rebuild) {
        m_rebuild = false;
        ClearWrappers();
        if (!m_steps)
            ReloadStepList();
        int indent = 0;
        for (int16_t i = 0; i < m_steps->Count(); ++i) {
            const int id = std::abs(int(m_steps->Get(i)->id));
            // Closing and middle steps move out before their wrapper is made, opening and middle
            // steps move in after it. If, a step, Else, a step, End If are thus indented 0, 1, 0,
            // 1, 0. A closing step without a partner stays at 0 instead of going negative.
            if (id == kStepElse || id == kStepEndIf || id == kStepEndLoop || id == kStepElseIf)
                indent = indent <= 1 ? 0 : indent - 1;
            m_wrappers.push_back(std::make_unique<NativeScriptStep>(indent, i, *this, m_view));
            if (id == kStepIf || id == kStepElse || id == kStepLoop || id == kStepElseIf)
                ++indent;
        }
    }
    std::vector<NativeScriptStep*> out;
    for (auto& wrapper : m_wrappers)
        out.push_back(wrapper.get());
    return out;
}

// Rebuilds first when an edit is pending, so the index refers to the current steps. Null outside
// the list or without edit access.
NativeScriptStep* NativeScript::GetScriptStep(int16_t index)
{
    if (m_rebuild)
        GetScriptSteps();
    return index < 0 || size_t(index) >= m_wrappers.size() ? nullptr : m_wrappers[size_t(index)].get();
}

bool NativeScript::IsDirty()
{
    Vireo::TNScript* script = EngineScript();
    if (!script || !script->IsOpen())
        return false;
    if (script->IsModified())
        return true;
    // The step dialogs set only the flag of their step, and here it is carried over to the script.
    // Asking therefore can change the script's modified state.
    for (const Vireo::TNScriptStep& step : script->GetStepList()->Steps())
        if (step.GetStateFlag(Vireo::TNScriptStep::kStateChanged)) {
            script->SetModified(true);
            return true;
        }
    return false;
}

// The notification goes out only when the script turns from unmodified to modified, so a series of
// edits sends it once.
void NativeScript::SetDirty()
{
    Vireo::TNScript* script = EngineScript();
    if (!script || script->IsModified())
        return;
    script->SetModified(true);
    SendDirtyNotification();
}

void NativeScript::SendDirtyNotification()
{
    ScriptingManager::TheManager().SendWorkspaceNotification(m_file, ScriptingManager::kDirtyChanged, GetCatalogKey());
}

// An open script keeps its list and its unsaved edits, and only the wrappers' parameters are
// dropped; a closed one is read again.
void NativeScript::UpdateScript()
{
    m_rebuild = true;
    if (IsOpen()) {
        for (auto& wrapper : m_wrappers)
            wrapper->InvalidateParameters();
        return;
    }
    ReloadStepList();
}

// Each stage runs only if e is still empty: halt a running script, scan the steps, check the
// pending name, commit. An error object comes back on success as well, so callers ask it for OK.
std::unique_ptr<IError> NativeScript::Save()
{
    Vireo::Error e;
    Vireo::TNScript* script = EngineScript();
    if (!script)
        e = Vireo::Error(kMissing);
    Vireo::ScriptRuntimeBase* runtime = m_file.GetScriptRuntime();
    if (!e && runtime && runtime->IsScriptInRuntimeStack(*script)) {
        if (TNError::ConfirmAlert(TNError(kConfirmHaltAndSave)) == 1)
            runtime->HaltScript();
        else
            e = Vireo::Error(Vireo::DBErr::kCancelled);
    }
    int position = 0;
    if (!e)
        e = ScanScript(GetStepList(), position);
    if (!e && !m_pendingName.empty())
        e = NameError(m_pendingName);
    if (e) {
        // The scan's position counts from 1, so a problem at step 3 activates index 2. An error
        // found before the scan leaves 0 and passes -1.
        if (m_view)
            ScriptingManager::TheManager().ActivateTabForView(m_view, m_file, int16_t(position - 1));
        TNError::HandleError(e);
    }
    if (!e) {
        // A new script takes its name with the commit that stores it.
        const Vireo::unistring previous = script->GetName();
        if (!m_pendingName.empty())
            script->SetName(m_pendingName);
        script->SetCompatibility(m_compatibility);
        e = CommitEngineScript();
        if (e) {
            // The failed commit gives the script its old name back, while m_pendingName stays for
            // the next attempt.
            script->SetName(previous);
            TNError::HandleError(e);
        } else {
            m_isNew = false;
            m_pendingName.clear();
            EndEditingCount();
            MENU::Update(nullptr, kScriptsSaved);
            m_rebuild = true;
        }
    }
    return std::make_unique<NativeScriptError>(e);
}

bool NativeScript::CanClose()
{
    if (!IsDirty()) {
        if (IsOpen())
            AbortEngineScript();
        return true;
    }
    // The alert text takes the script's name from this call, so it must come before ConfirmAlert.
    TNError::ErrorParamText({}, GetName());
    switch (TNError::ConfirmAlert(TNError(kConfirmClose))) {
    case 1:
        return Save()->OK();
    case 3: {
        const bool reverted = Revert(false);
        if (reverted && m_view)
            ScriptingManager::TheManager().SendWorkspaceNotification(m_file, ScriptingManager::kRenamedOrCanClose,
                GetCatalogKey());
        return reverted;
    }
    default:
        return false;
    }
}

// False also when there is nothing to revert, not only when the user declines. CanClose passes
// false because it has already asked.
bool NativeScript::Revert(bool ask)
{
    if (!IsDirty())
        return false;
    if (ask && TNError::ConfirmAlert(TNError(kConfirmRevert)) != 1)
        return false;
    // The history describes edits that are about to vanish, so it is emptied before the script is
    // aborted.
    if (ScriptCommandManager* commands = Commands())
        commands->Clear(false);
    AbortEngineScript();
    ReloadStepList();
    m_rebuild = true;
    if (m_view && m_view->GetWorkspaceModel()) {
        ScriptingManager::TheManager().SendWorkspaceNotification(m_file, ScriptingManager::kRefresh, GetCatalogKey());
        EndEditingCount();
    }
    return true;
}

bool NativeScript::GetBreakpoint(int16_t index)
{
    if (!IsDeveloperMode())
        return false;
    if (!IsOpen())
        ReloadStepList();
    const Vireo::TNScriptStep* step = m_steps->Get(index);
    return step && (step->optionBits & Vireo::TNScriptStep::kBreakpoint);
}

bool NativeScript::ToggleBreakpoint(int16_t index)
{
    if (!IsDeveloperMode() || index < 0 || index >= GetStepCount() || !Open())
        return false;
    SnapShot(Vireo::kUndoBreakpoint, { index });
    m_steps->Get(index)->optionBits ^= Vireo::TNScriptStep::kBreakpoint;
    SetDirty();
    m_rebuild = true;
    return true;
}

// This commits at once instead of waiting for Save, so other unsaved edits of the open script are
// stored along with it, without the step scan that Save makes.
bool NativeScript::ClearBreakpoints()
{
    if (!IsDeveloperMode() || !Open())
        return false;
    for (int16_t i = 0; i < m_steps->Count(); ++i)
        m_steps->Get(i)->optionBits &= ~Vireo::TNScriptStep::kBreakpoint;
    // Set directly and not through SetDirty, so no dirty notification precedes the commit.
    EngineScript()->SetModified(true);
    if (Vireo::Error e = CommitEngineScript()) {
        TNError::HandleError(e);
        return false;
    }
    m_rebuild = true;
    return true;
}

bool NativeScript::GetRunWithFullAccess() const
{
    const Vireo::TNScript* script = EngineScript();
    return script && script->RunsWithFullAccess();
}

// Turning the option off needs only a script that opens; turning it on also needs global access.
// The result is the state really in force, which may differ from the one asked for.
bool NativeScript::SetRunWithFullAccess(bool on)
{
    if (Open()) {
        Vireo::TNScript* script = EngineScript();
        if (!on)
            script->SetRunsWithFullAccess(false);
        else if (m_file.HasGlobalAccess())
            script->SetRunsWithFullAccess(true);
        SetDirty();
    }
    return GetRunWithFullAccess();
}

Vireo::unistring NativeScript::GetName() const
{
    if (!m_pendingName.empty())
        return m_pendingName;
    const Vireo::TNScript* script = EngineScript();
    return script ? script->GetName() : Vireo::unistring();
}

bool NativeScript::IsSeparatorName(const Vireo::unistring& name)
{
    return name == kSeparatorName || name == kSeparatorText;
}

// The name alone does not decide: a script called "-" that has steps is an ordinary one.
bool NativeScript::IsPureSeparator()
{
    return IsSeparatorName(GetName()) && GetStepCount() == 0;
}

Vireo::Error NativeScript::NameError(const Vireo::unistring& name) const
{
    if (Vireo::Error e = Vireo::DBCatalogMember::BasicValidateName(name))
        return e;
    // A match with the script's own key is no clash, so saving under an unchanged name passes.
    if (auto other = m_file.GetScriptCatalog().FindScriptByName(name); other && other->GetKey() != m_key)
        return Vireo::Error(kNameInUse);
    return {};
}

bool NativeScript::ValidateName(const Vireo::unistring& name, bool showError) const
{
    Vireo::Error e = NameError(name);
    if (e && showError)
        TNError::HandleError(e);
    return !e;
}

bool NativeScript::SetName(const Vireo::unistring& name)
{
    if (IsPureSeparator() || IsSeparatorName(name))
        return false;
    // A new script only notes the name here. Whether it is valid and free is checked in Save.
    if (m_isNew) {
        m_pendingName = name;
        return true;
    }
    if (!Open() || !ValidateName(name, true))
        return false;
    // Only the first old name is kept. After renaming A to B and then to C, an abort brings back
    // A.
    if (!m_nameBeforeRename)
        m_nameBeforeRename = EngineScript()->GetName();
    EngineScript()->SetName(name);
    SetDirty();
    m_file.InvalidateScriptsMenu();
    if (m_view && m_view->GetWorkspaceModel())
        ScriptingManager::TheManager().SendWorkspaceNotification(m_file, ScriptingManager::kRenamedOrCanClose,
            GetCatalogKey());
    return true;
}

bool NativeScript::CanUndo()
{
    ScriptCommandManager* commands = Commands();
    return commands && HasAccess() && commands->CanUndo();
}

bool NativeScript::CanRedo()
{
    ScriptCommandManager* commands = Commands();
    return commands && HasAccess() && commands->CanRedo();
}

const StepSelection* NativeScript::DoUndo()
{
    return CanUndo() ? RunHistory(false) : nullptr;
}

const StepSelection* NativeScript::DoRedo()
{
    return CanRedo() ? RunHistory(true) : nullptr;
}

// DoUndo and DoRedo have made sure that a command manager exists. The selection returned belongs
// to it, and is null when the script could not be edited.
const StepSelection* NativeScript::RunHistory(bool redo)
{
    const StepSelection* selection = nullptr;
    if (!HasEditAccess()) {
        TNError::HandleError(TNError(kNoAccess));
    } else if (Open()) {
        redo ? Commands()->Redo() : Commands()->Undo();
        m_rebuild = true;
        selection = Commands()->GetPreviouslySelectedSteps();
    }
    SMU_DeleteSnapshotDisabler();
    return selection;
}

Vireo::unistring NativeScript::GetUndoCommandText(bool plain)
{
    return GetUndoCommandText(UndoRedoString_ReverseItemStringOrder(), plain);
}

Vireo::unistring NativeScript::GetRedoCommandText(bool plain)
{
    return GetRedoCommandText(UndoRedoString_ReverseItemStringOrder(), plain);
}

Vireo::unistring NativeScript::GetUndoCommandText(bool reverseOrder, bool plain)
{
    if (plain || !CanUndo())
        return Text(kCantUndo);
    // Operation names follow kCantRedo in the string list, so operation 1 is the string right
    // after it. The list must stay in the order of the undo operations, for redo too.
    return CommandText(Text(kUndoWord), Text(int16_t(kCantRedo + Commands()->GetUndoOperation())), reverseOrder);
}

Vireo::unistring NativeScript::GetRedoCommandText(bool reverseOrder, bool plain)
{
    if (plain || !CanRedo())
        return Text(kCantRedo);
    return CommandText(Text(kRedoWord), Text(int16_t(kCantRedo + Commands()->GetRedoOperation())), reverseOrder);
}

void NativeScript::SaveStepSelectionBeforeCommand(const StepSelection& selection)
{
    if (ScriptCommandManager* commands = Commands())
        commands->SaveStepSelectionBeforeCommand(selection);
}

void NativeScript::SaveStepSelectionAfterCommand(const StepSelection& selection)
{
    if (ScriptCommandManager* commands = Commands())
        commands->SaveStepSelectionAfterCommand(selection);
}

void NativeScript::SaveStepSelectionForFinalCommand(const StepSelection& selection)
{
    if (ScriptCommandManager* commands = Commands())
        commands->SaveStepSelectionForFinalCommand(selection);
}

void NativeScript::SMU_SnapShotCommand(const StepSelection& selection)
{
    SnapShot(Vireo::kUndoText, selection);
}

void NativeScript::SMU_DeleteLastCommand(bool always)
{
    ScriptCommandManager* commands = Commands();
    if (!commands)
        return;
    if (always)
        commands->DeleteLastCommand(true, true);
    else
        commands->DeleteLastCommandIfNotNeeded();
}

void NativeScript::SMU_CreateSnapshotDisabler(bool option)
{
    ScriptCommandManager* commands = Commands();
    // A second request is ignored while one is held. Otherwise it would record the disabled state
    // as the one to return to, and snapshots would stay off.
    if (!commands || m_snapshotDisabler)
        return;
    m_snapshotDisabler = commands->GetSnapshotsEnabled();
    commands->SetSnapshotsEnabled(false);
    commands->SetDisableOption(option);
}

void NativeScript::SMU_DeleteSnapshotDisabler()
{
    if (!m_snapshotDisabler)
        return;
    // Goes to the view directly and not through Commands, so the setting is restored even if the
    // view shows another script by now.
    if (m_view) {
        m_view->GetCommandManager().SetSnapshotsEnabled(*m_snapshotDisabler);
        m_view->GetCommandManager().SetDisableOption(false);
    }
    m_snapshotDisabler.reset();
}

bool NativeScript::SMU_IsSnapshotEnabled()
{
    ScriptCommandManager* commands = Commands();
    return commands && commands->GetSnapshotsEnabled();
}

void NativeScript::SMU_SetWasCommandModified(bool modified)
{
    if (ScriptCommandManager* commands = Commands())
        commands->SetWasCommandModified(modified);
}

bool NativeScript::SMU_WasCommandModified()
{
    ScriptCommandManager* commands = Commands();
    return commands && commands->WasCommandModified();
}

// Copies a step by writing it as XML and reading it back. The tests and the conversion come before
// the target is touched, so a step that cannot make the round trip leaves it unchanged.
Vireo::Error AddStep(Vireo::ScriptStepListIter& target, const Vireo::ScriptStepListIter& source,
    const Vireo::TNScriptStep* step)
{
    constexpr Vireo::Error kNothingCopied(5);
    if (!target || !source || !step || !Vireo::ScriptStep::IsStepIDValid(step->id))
        return kNothingCopied;
    const std::string xml = Vireo::XMLScriptStep::GenerateScriptSteps({ *step });
    std::vector<Vireo::TNScriptStep> read;
    if (xml.empty() || Vireo::XMLIScriptStep::Import(xml, read) || read.size() != 1)
        return kNothingCopied;
    const int16_t at = target->Add(int16_t(std::abs(int(step->id))), true);
    Vireo::TNScriptStep* added = target->Get(at);
    if (!added)
        return kNothingCopied;
    // The assignment below replaces the whole step, so the edit state of the newly added one is
    // saved here and put back afterwards.
    const uint32_t editState = added->editState;
    *added = std::move(read.front());
    added->id = int16_t(std::abs(int(added->id)));
    added->editState = editState;
    return {};
}
