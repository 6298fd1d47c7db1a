/*
 * Saves a script's steps as XML under a key in the script's own file and puts them back for undo
 * and redo. SnapShotCommand passes a new command to the view's command manager; Execute brackets
 * the command's work with BeginModify and EndModify and falls back on the saved steps if it fails.
 * The command works on the catalogue's script, while the view holds its own script object that
 * must be reloaded after a restore.
 */
#include "scripts/SMU_Command.h"

#include "DesignSurface/DSFileUser.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "scripts/NativeScript.h"
#include "scripts/ScriptView.h"
#include "scripts/ScriptingManager.h"
#include "Plinth/MicroTick.h"
#include "Stratum/HBPosition.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/XMLIScriptStep.h"
#include "Trellis/XMLScriptStep.h"

#include <string>
#include <vector>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kDamaged = 805;

NativeScript& ScriptOf(const ScriptView& view)
{
    return *view.GetScript();
}

}

// First part of each snapshot key, to which GetStorageKey adds the rest.
const Vireo::HBAbstractKey SMU_Command::KScriptUndo = Vireo::HBAbstractKey::Byte(63);

// The view must already have a script, since ScriptOf dereferences it unchecked; SnapShotCommand
// tests for that first. Both selections start out equal until the command manager replaces them.
// The creation time is cut to 32 bits of milliseconds, so it wraps after about 49.7 days.
SMU_Command::SMU_Command(ScriptView& view, Vireo::UndoOperations op, const StepSelection& selection,
    Vireo::SnapshotOption option, bool marksDirty)
    : m_view(view), m_editedScript(ScriptOf(view).GetFile().GetScriptCatalog().GetScript(ScriptOf(view).GetKey())),
      m_scriptKey(ScriptOf(view).GetKey()),
      m_storage(ScriptOf(view).GetFile().GetHBFile()), m_selectionBefore(selection), m_selectionAfter(selection),
      m_createdMillis(uint32_t(Vireo::MicroTick::CurrentMicroSec() / 1000)),
      m_managerNumber(view.GetCommandManager().GetManagerNumber()), m_operation(op), m_snapshotKind(option),
      m_wasDirty(m_editedScript && m_editedScript->IsModified()), m_marksDirty(marksDirty)
{
}

Vireo::Error SMU_Command::SnapShotCommand(ScriptView& view, Vireo::UndoOperations op,
    const StepSelection& selection, Vireo::SnapshotOption option, bool marksDirty)
{
    ScriptCommandManager& commands = view.GetCommandManager();
    // With snapshots off or no script in the view, nothing is recorded and the caller sees
    // success.
    if (!commands.GetSnapshotsEnabled() || !view.GetScript())
        return {};
    return commands.DoCommand(std::make_unique<SMU_Command>(view, op, selection, option, marksDirty));
}

bool SMU_Command::ScriptIsOpen() const
{
    return m_editedScript && m_editedScript->IsOpen();
}

// Manager 2, script 14 and snapshot 3 give the key root, 2, 14, 3. The manager number keeps apart
// the snapshots of two views that show the same script.
Vireo::HBAbstractKey SMU_Command::GetStorageKey(uint32_t id) const
{
    Vireo::HBAbstractKey key = KScriptUndo;
    key.Append(Vireo::HBAbstractKey::UInt32(m_managerNumber));
    key.Append(Vireo::HBSerialKey<7>(m_scriptKey));
    key.Append(Vireo::HBAbstractKey::UInt32(id));
    return key;
}

Vireo::Error SMU_Command::Execute()
{
    BeginModify();
    Vireo::Error e = ExecuteCommand();
    // An id of 0 means no snapshot was saved, so there is nothing to go back to. The restore's own
    // error is dropped so that the caller gets the one that made the command fail.
    if (e && m_snapshotID != 0 && ScriptIsOpen())
        (void)RestoreSnapShot(m_snapshotID);
    else if (!e && ScriptIsOpen() && m_marksDirty)
        SetDirtyFlag(true);
    EndModify();
    return e;
}

Vireo::Error SMU_Command::SaveSnapShot(uint32_t id)
{
    m_snapshotID = id;
    Vireo::HBPosition anchor(m_storage, GetStorageKey(id));
    // Clears what an earlier snapshot left under this id, then puts the anchor even when there are
    // no steps to store, because RestoreSnapShot tells a missing snapshot from an empty one by the
    // anchor.
    anchor.Delete();
    (void)anchor.PutAnchor();
    if (!m_editedScript)
        return {};
    // Steps keep their settings in themselves, so the step list is all
    // there is to save of the script.
    const std::string xml = Vireo::XMLScriptStep::GenerateScriptSteps(m_editedScript->GetStepList()->Steps());
    (void)anchor.Put(Vireo::KStepList, std::vector<uint8_t>(xml.begin(), xml.end()));
    return {};
}

void SMU_Command::DeleteSnapShot(uint32_t id)
{
    Vireo::HBPosition anchor(m_storage, GetStorageKey(id));
    anchor.Delete();
}

Vireo::Error SMU_Command::RestoreSnapShot(uint32_t id)
{
    // The function has one exit from here on, so that PopCursor matches this push on each path.
    PushCursor(kCursorBusy);
    Vireo::Error result;
    if (!m_editedScript || !m_view.GetScript())
        result = Vireo::Error(Vireo::DBErr::kMemberMissing);
    else if (!m_editedScript->IsOpen())
        result = m_editedScript->Open(
            m_editedScript->GetScriptAccess() != 1 && ScriptOf(m_view).GetFile().HasGlobalAccess(), false);
    // A missing anchor changes nothing and still counts as success.
    if (!result) {
        const Vireo::HBPosition anchor(m_storage, GetStorageKey(id));
        std::vector<uint8_t> bytes;
        std::vector<Vireo::TNScriptStep> steps;
        // An anchor without a step list is a script of no steps.
        const bool damaged = anchor.Exists() && !anchor.Get(Vireo::KStepList, bytes)
            && Vireo::XMLIScriptStep::Import(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), steps);
        // Steps that fail to import leave the script as it stands; the list is replaced only after
        // the whole of it has been read.
        if (damaged) {
            result = Vireo::Error(kDamaged);
            TNError::HandleError(result);
        } else if (anchor.Exists()) {
            m_editedScript->GetStepList()->SetSteps(std::move(steps));
            // The catalogue's script has the new steps now; the view's script must reload them
            // before it rebuilds its display.
            ScriptOf(m_view).ReloadStepList();
            ScriptOf(m_view).ForceRebuild();
        }
    }
    PopCursor();
    return result;
}

// Marking sets the flag on the script. Clearing goes through Abort, and only when the history has
// returned to its save point; otherwise the script stays modified.
void SMU_Command::SetDirtyFlag(bool dirty)
{
    if (!ScriptIsOpen() || !m_view.GetScript())
        return;
    NativeScript& script = ScriptOf(m_view);
    if (dirty != m_editedScript->IsModified()) {
        if (dirty)
            m_editedScript->SetModified(true);
        else if (m_view.GetCommandManager().GetRevertAtSavePoint())
            script.Abort();
    }
    // Sent even when the flag already had the wanted value.
    ScriptingManager::TheManager().SendWorkspaceNotification(script.GetFile(), ScriptingManager::kDirtyChanged,
        script.GetCatalogKey());
}
