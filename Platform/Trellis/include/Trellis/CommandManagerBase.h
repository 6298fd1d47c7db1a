#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {

// An undoable edit. Do runs it the first time; Undo and Redo swap it back
// and forth.
class UndoCommand {
public:
    virtual ~UndoCommand() = default;
    virtual Error Do() = 0;
    virtual void Undo() = 0;
    virtual void Redo() { Do(); }
    virtual unistring GetName() const { return {}; }
};

// Undo operation codes; the undo menu names them.
enum UndoOperations : int32_t {
    kUndoNone = 0, kUndoInsert = 2, kUndoDuplicate = 3, kUndoDelete = 4, kUndoFormat = 5, kUndoPastePicture = 7,
    kUndoResize = 9, kUndoMove = 10, kUndoReorder = 11, kUndoGroup = 12, kUndoUngroup = 13, kUndoLock = 14,
    kUndoUnlock = 15, kUndoAlign = 16, kUndoDistribute = 17, kUndoText = 21, kUndoTrackText = 22, kUndoStyle = 23,
    kUndoTheme = 24, kUndoGuides = 25, kUndoDeleteFlagged = 6, kUndoBreakpoint = 26, kUndoDisable = 27,
    kUndoEnable = 28, kUndoDrop = 19
};
enum SnapshotOption : int32_t { kSnapshotPlain = 0, kSnapshotOwn = 2 };

// An edit undone by snapshots: the stack has the state before it saved
// under an id of its choosing, and the state after it under another id
// when it is first undone.
class IUndoCommand {
public:
    virtual ~IUndoCommand() = default;
    virtual Error Execute() = 0;
    virtual Error Unexecute() = 0;
    virtual Error RedoExecute() = 0;
    virtual Error RedoExecute(uint32_t id) = 0;
    virtual Error SaveSnapShot(uint32_t id) = 0;
    virtual void DeleteSnapShot(uint32_t id) = 0;
    virtual void SetMustUseSnapShot(bool) {}
    virtual UndoOperations GetOperation() const = 0;
    virtual void SetOperation(UndoOperations op) = 0;
    virtual uint32_t GetStorageID() const = 0;
    virtual SnapshotOption GetSnapshotOption() const { return kSnapshotPlain; }
    virtual void RestoreDirtyFlag() = 0;
    virtual void SetDirtyFlag(bool dirty) = 0;
    virtual uint32_t GetTimeStamp() const { return 0; }
    virtual bool ShouldAdjustGraphicsObjectReferenceCount() const { return false; }
};

// Makes the command that records the state after the newest change.
class IUndoCommmandFactory {
public:
    virtual ~IUndoCommmandFactory() = default;
    virtual std::unique_ptr<IUndoCommand> CreateFinalSnapshotCommand(UndoOperations op, SnapshotOption option) = 0;
};

// The undo and redo stacks of a window. Snapshot commands get ids from
// here; the save point is the stack depth that matches what is stored.
class CommandManagerBase {
public:
    static constexpr size_t kDefaultLimit = 100;

    CommandManagerBase();
    virtual ~CommandManagerBase();
    CommandManagerBase(const CommandManagerBase&) = delete;
    CommandManagerBase& operator=(const CommandManagerBase&) = delete;

    // Runs a command and keeps it for undo unless it failed. Clears redo.
    Error Execute(std::unique_ptr<UndoCommand> cmd);
    // Saves the command's snapshot, runs it and keeps it; a failed command
    // is dropped with its snapshot. Clears redo.
    Error DoCommand(std::unique_ptr<IUndoCommand> cmd);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    unistring GetUndoName() const;
    unistring GetRedoName() const;
    UndoOperations GetUndoOperation() const;
    UndoOperations GetRedoOperation() const;
    void Undo();
    void Redo();
    // Drops every command; clearDirty also takes the save point back to
    // the empty stack.
    void Clear(bool clearDirty = true);
    // Drops the redo steps, and a save point among them with them.
    void ClearRedo();
    // Drops the newest command (a snapshot taken for a change that did not
    // happen); restore first puts its snapshot back.
    void DeleteLastCommand(bool restore, bool deleteSnapshots);
    void SetUndoCommandFactory(std::shared_ptr<IUndoCommmandFactory> f) { m_factory = std::move(f); }
    IUndoCommmandFactory* GetUndoCommandFactory() const { return m_factory.get(); }
    void SetLimit(size_t n);
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }
    // The newest snapshot command of each list; null when the list is
    // empty or its newest entry is a plain command.
    IUndoCommand* GetTopUndoCommand() const;
    IUndoCommand* GetTopRedoCommand() const;
    // What was done last: an undo, a redo, or neither since the newest
    // command or clearing.
    enum LastAction : int { kLastNone = 0, kLastUndo = 1, kLastRedo = 2 };
    LastAction GetLastAction() const { return m_lastAction; }
    // The stored state matches the stack as it is now.
    void UpdateSavePointID();
    bool IsAtSavePoint() const { return m_savePoint == int64_t(m_undo.size()); }

private:
    struct Entry;
    uint32_t NextID();
    void Push(std::unique_ptr<Entry> entry);
    void Trim();
    static void Drop(Entry& e);

    std::vector<std::unique_ptr<Entry>> m_undo;
    std::vector<std::unique_ptr<Entry>> m_redo;
    std::shared_ptr<IUndoCommmandFactory> m_factory;
    size_t m_limit = kDefaultLimit;
    uint32_t m_lastID = 0;
    // -1: no stack depth matches what is stored.
    int64_t m_savePoint = 0;
    LastAction m_lastAction = kLastNone;
};

}
