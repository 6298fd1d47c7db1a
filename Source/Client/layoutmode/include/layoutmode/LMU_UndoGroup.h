#pragma once

#include "Plinth/Error.h"
#include "Trellis/CommandManagerBase.h"

class TNDocWindow;

// Several layout edits undone as one step. While a group is open on a
// window, entering a layout text takes no snapshot of its own; the group's
// one snapshot, taken by Begin, covers every edit that follows. A group
// opened inside another takes no step: the outer one has it.
class LMU_UndoGroup {
public:
    explicit LMU_UndoGroup(TNDocWindow& window);
    // Nothing changed: the snapshot goes again.
    ~LMU_UndoGroup();
    LMU_UndoGroup(const LMU_UndoGroup&) = delete;
    LMU_UndoGroup& operator=(const LMU_UndoGroup&) = delete;

    // Takes the step's snapshot, when the group has the step.
    Vireo::Error Begin(Vireo::UndoOperations op);
    void SetChanged() { m_changed = true; }

    // Whether entering layout text in the window takes its own undo step.
    static bool TextEntryTakesSnapshot(const TNDocWindow& window);

private:
    TNDocWindow& m_window;
    // Text entry took snapshots when the group opened; the group takes the step.
    bool m_marked;
    bool m_changed = false;
    Vireo::IUndoCommand* m_snapshot = nullptr;
};
