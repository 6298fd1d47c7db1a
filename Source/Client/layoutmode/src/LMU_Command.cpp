/*
 * Gives layout mode commands their undo by snapshot: the whole layout is written as XML into the
 * file's storage and read back to undo or redo. Construction records the window's state,
 * SaveSnapShot stores the layout under an id, and Execute wraps ExecuteCommand and rolls back on
 * an error. That rollback needs SaveSnapShot to have run first, since a storage id of 0 means
 * there is no snapshot.
 */
#include "layoutmode/LMU_Command.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "Stratum/HBPosition.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutXML.h"

#include <chrono>
#include "Stratum/DBError.h"

namespace {

const Vireo::HBAbstractKey kLayoutXML = Vireo::HBAbstractKey::Byte(1);

// The count wraps to 0 after 2^32 milliseconds, about 49.7 days, so a later stamp can be the
// smaller one.
uint32_t MillisecondsNow()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}

// The selection attributes and the changed flag are captured here, so a command must be made
// before the edit it covers.
LMU_Command::LMU_Command(TNDocWindow& window, Vireo::UndoOperations op, Vireo::SnapshotOption option,
    bool markModified, bool adjustReferences)
    : m_window(window), m_storage(window.GetFileUser().GetHBFile()), m_timeStamp(MillisecondsNow()),
      m_windowNumber(window.GetWindowID()), m_layoutKey(window.GetLayoutKey()),
      m_attrs(window.GetSelectionPropMgr().GetSelectionAttrs()), m_operation(op), m_option(option),
      m_dirtyAtConstruction(window.HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged)),
      m_markModified(markModified), m_adjustReferences(adjustReferences)
{
}

LMU_Command::~LMU_Command() = default;

Vireo::Error LMU_Command::SnapShotCommand(TNDocWindow& window, Vireo::UndoOperations op, Vireo::SnapshotOption option,
    bool markModified, bool adjustReferences)
{
    return window.GetCommandManager().DoCommand(
        std::make_unique<LMU_Command>(window, op, option, markModified, adjustReferences));
}

// Window 2, layout 5 and id 7 give the key kLayoutUndo, 2, 5, 7. Window number and layout key date
// from construction, so the key stays the same if the window moves to another layout.
Vireo::HBAbstractKey LMU_Command::GetStorageKey(uint32_t id) const
{
    Vireo::HBAbstractKey key = Vireo::HBAbstractKey::Byte(kLayoutUndo);
    key.Append(Vireo::HBAbstractKey::UInt32(m_windowNumber));
    key.Append(Vireo::HBAbstractKey::UInt32(m_layoutKey));
    key.Append(Vireo::HBAbstractKey::UInt32(id));
    return key;
}

Vireo::Error LMU_Command::LAY_SaveObjects(TNDocWindow& window, const Vireo::HBAbstractKey& key)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    const std::string xml = Vireo::TNLayoutXML::Write(*layout);
    Vireo::HBPosition anchor(window.GetFileUser().GetHBFile(), key);
    return Vireo::Error(anchor.Put(kLayoutXML, std::vector<uint8_t>(xml.begin(), xml.end())).Code());
}

bool LMU_Command::LAY_RestoreObjectsFromKey(TNDocWindow& window, const Vireo::HBAbstractKey& key)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    Vireo::HBPosition anchor(window.GetFileUser().GetHBFile(), key);
    std::vector<uint8_t> bytes;
    if (anchor.Get(kLayoutXML, bytes))
        return false;
    // Parsing goes into a separate layout, so unreadable XML leaves the open one untouched.
    Vireo::TNLayout restored;
    if (Vireo::TNLayoutXML::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), restored))
        return false;
    // The theme's stored styles are not part of the snapshot.
    Vireo::ThemeDef themeStyles = layout->GetThemeStyles();
    // Name and styles are taken before the overwrite; the styles go back only if the snapshot has
    // the same theme name, as they belong to that theme.
    const std::string themeName = layout->GetThemeName();
    *layout = restored;
    if (layout->GetThemeName() == themeName && !themeStyles.IsEmpty())
        layout->SetThemeStyles(std::move(themeStyles));
    window.MarkLayoutViewForRebuild();
    window.InvalStatusArea();
    return true;
}

Vireo::Error LMU_Command::SaveSnapShot(uint32_t id)
{
    if (SelectionViewManager* selection = m_window.GetSelectionViewManager()) {
        m_pastePoint = selection->GetNextPastePoint();
        m_pastePointSet = true;
    }
    m_storageID = id;
    return LAY_SaveObjects(m_window, GetStorageKey(id));
}

void LMU_Command::DeleteSnapShot(uint32_t id)
{
    Vireo::HBPosition anchor(m_storage, GetStorageKey(id));
    anchor.Delete();
}

void LMU_Command::RestoreSnapShot(uint32_t id)
{
    SelectionViewManager* selection = m_window.GetSelectionViewManager();
    if (selection && m_pastePointSet)
        selection->SetNextPastePoint(m_pastePoint);
    LAY_RestoreObjectsFromKey(m_window, GetStorageKey(id));
    if (selection)
        selection->SelectionRestored();
    // Attributes and changed flag come last, so whatever the steps before did to them is
    // overwritten.
    m_window.GetSelectionPropMgr().GetSelectionAttrs() = m_attrs;
    m_window.SetStateFlag(Vireo::TNWindowModel::kStateLayoutChanged, m_dirtyAtConstruction);
}

// A pending snapshot is switched off while the command runs and put back by EndModify, so the two
// calls must stay paired.
void LMU_Command::BeginModify()
{
    m_savedPending = m_window.IsSnapshotPending();
    if (m_savedPending)
        m_window.SetSnapshotPending(false);
}

void LMU_Command::EndModify()
{
    m_window.SetSnapshotPending(m_savedPending);
    m_window.SetSnapshotTaken(false);
}

Vireo::Error LMU_Command::Execute()
{
    BeginModify();
    if (m_rebuildViewFirst && m_window.GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        m_window.RebuildLayoutViewIfNeeded();
    Vireo::Error e = ExecuteCommand();
    // A failed command may have changed part of the layout, so its snapshot is put back; on
    // success the layout is marked as edited only if the command asked for it.
    if (e && m_storageID != 0) {
        if (m_window.IsLayoutOpen())
            RestoreSnapShot(m_storageID);
    } else if (!e && m_window.IsLayoutOpen() && m_markModified) {
        m_window.LayoutEdited();
    }
    EndModify();
    return e;
}

Vireo::Error LMU_Command::Unexecute()
{
    RestoreSnapShot(m_storageID);
    return {};
}

// Redo loads the snapshot the caller names instead of running ExecuteCommand again, so a command's
// dialog does not come up a second time.
Vireo::Error LMU_Command::RedoExecute(uint32_t id)
{
    RestoreSnapShot(id);
    return {};
}

void LMU_Command::RestoreDirtyFlag()
{
    if (m_window.IsLayoutOpen())
        m_window.SetStateFlag(Vireo::TNWindowModel::kStateLayoutChanged, m_dirtyAtConstruction);
}

void LMU_Command::SetDirtyFlag(bool dirty)
{
    if (m_window.IsLayoutOpen())
        m_window.SetStateFlag(Vireo::TNWindowModel::kStateLayoutChanged, dirty);
}
