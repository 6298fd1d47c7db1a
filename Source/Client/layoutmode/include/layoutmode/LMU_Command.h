#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/CommandManagerBase.h"
#include "layoutmode/TSelectionAttrs.h"

#include <cstdint>

namespace Vireo {
class HBFile;
}
class TNDocWindow;

// A layout change undone by snapshot: before the change the whole layout
// of the window is stored in the file's keyed storage, and undo reads it
// back. A bare command changes nothing itself, so that the change its
// caller makes next can be undone.
class LMU_Command : public Vireo::IUndoCommand {
public:
    static constexpr uint8_t kLayoutUndo = 62;

    LMU_Command(TNDocWindow& window, Vireo::UndoOperations op, Vireo::SnapshotOption option, bool markModified,
        bool adjustReferences);
    ~LMU_Command() override;

    // Takes a snapshot through the window's undo stack; the caller's change
    // that follows is what undo takes back.
    static Vireo::Error SnapShotCommand(TNDocWindow& window, Vireo::UndoOperations op, Vireo::SnapshotOption option,
        bool markModified, bool adjustReferences);

    // A snapshot taken inside a view's own mouse handling must not rebuild
    // the views before it is stored.
    void SetRebuildViewFirst(bool on) { m_rebuildViewFirst = on; }

    Vireo::Error Execute() override;
    Vireo::Error Unexecute() override;
    Vireo::Error RedoExecute() override { return RedoExecute(m_storageID); }
    Vireo::Error RedoExecute(uint32_t id) override;
    Vireo::Error SaveSnapShot(uint32_t id) override;
    void DeleteSnapShot(uint32_t id) override;
    Vireo::UndoOperations GetOperation() const override { return m_operation; }
    void SetOperation(Vireo::UndoOperations op) override { m_operation = op; }
    uint32_t GetStorageID() const override { return m_storageID; }
    Vireo::SnapshotOption GetSnapshotOption() const override { return m_option; }
    void RestoreDirtyFlag() override;
    void SetDirtyFlag(bool dirty) override;
    uint32_t GetTimeStamp() const override { return m_timeStamp; }
    bool ShouldAdjustGraphicsObjectReferenceCount() const override { return m_adjustReferences; }

    // 62, the window number, the layout key and the snapshot id.
    Vireo::HBAbstractKey GetStorageKey(uint32_t id) const;
    // Writes the window's layout below key / reads it back; false when
    // nothing is stored there (then nothing changes).
    static Vireo::Error LAY_SaveObjects(TNDocWindow& window, const Vireo::HBAbstractKey& key);
    static bool LAY_RestoreObjectsFromKey(TNDocWindow& window, const Vireo::HBAbstractKey& key);

protected:
    virtual Vireo::Error ExecuteCommand() { return {}; }
    void BeginModify();
    void EndModify();
    virtual void RestoreSnapShot(uint32_t id);
    TNDocWindow& GetWindow() const { return m_window; }

private:
    TNDocWindow& m_window;
    // The storage outlives the window's undo stack.
    Vireo::HBFile& m_storage;
    uint32_t m_timeStamp;
    uint32_t m_storageID = 0;
    uint32_t m_windowNumber;
    uint32_t m_layoutKey;
    // Unset until a snapshot is saved with a selection manager.
    Vireo::CoordPoint m_pastePoint;
    bool m_pastePointSet = false;
    TSelectionAttrs m_attrs;
    Vireo::UndoOperations m_operation;
    Vireo::SnapshotOption m_option;
    bool m_savedPending = true;
    bool m_dirtyAtConstruction;
    bool m_markModified;
    bool m_adjustReferences;
    bool m_rebuildViewFirst = true;
};
