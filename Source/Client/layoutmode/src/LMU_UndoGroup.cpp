/*
 * Groups edits under one snapshot and keeps text entry from taking its own while the group lives.
 * The shared set of windows makes nesting work: the outermost group marks the window, and inner
 * ones find it marked and do nothing.
 */
#include "layoutmode/LMU_UndoGroup.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_Command.h"

#include <set>

namespace {

// Windows whose text entry takes no snapshots now.
std::set<const TNDocWindow*>& Quiet()
{
    static std::set<const TNDocWindow*> windows;
    return windows;
}

}

LMU_UndoGroup::LMU_UndoGroup(TNDocWindow& window) : m_window(window), m_marked(TextEntryTakesSnapshot(window))
{
    Quiet().insert(&m_window);
}

LMU_UndoGroup::~LMU_UndoGroup()
{
    Vireo::CommandManagerBase& undo = m_window.GetCommandManager();
    // The layout is as the snapshot has it: only the changed mark goes back.
    if (m_snapshot && !m_changed && undo.GetTopUndoCommand() == m_snapshot) {
        // The dirty flag goes back first, because m_snapshot points at the command the next call
        // removes.
        m_snapshot->RestoreDirtyFlag();
        undo.DeleteLastCommand(false, true);
    }
    // An inner group must not unmark the window its outer group still needs.
    if (m_marked)
        Quiet().erase(&m_window);
}

Vireo::Error LMU_UndoGroup::Begin(Vireo::UndoOperations op)
{
    // A second Begin keeps the first snapshot.
    if (!m_marked || m_snapshot)
        return {};
    Vireo::CommandManagerBase& undo = m_window.GetCommandManager();
    if (Vireo::Error e = LMU_Command::SnapShotCommand(m_window, op, Vireo::kSnapshotPlain, true, true))
        return e;
    m_snapshot = undo.GetTopUndoCommand();
    return {};
}

bool LMU_UndoGroup::TextEntryTakesSnapshot(const TNDocWindow& window) { return !Quiet().count(&window); }
