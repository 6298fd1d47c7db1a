/*
 * Keeps the undo and redo stacks for two sorts of commands: plain ones that undo themselves, and
 * snapshot ones that restore a saved state by id. New commands run first and are pushed only on
 * success, which empties the redo stack. Undo and Redo move the top entry from one stack to the
 * other. The save point is a depth of the undo stack, with -1 for none, and must be adjusted
 * wherever entries are lost.
 */
#include "Trellis/CommandManagerBase.h"
#include "Stratum/DBError.h"

namespace Vireo {

// A plain command, or a snapshot command with the id of its state before
// and, once undone, the final snapshot that holds its state after.
struct CommandManagerBase::Entry {
    std::unique_ptr<UndoCommand> plain;
    std::unique_ptr<IUndoCommand> snap;
    // Zero means that there is no snapshot to delete; NextID never returns it.
    uint32_t beforeID = 0;
    std::unique_ptr<IUndoCommand> final;
    uint32_t afterID = 0;
};

CommandManagerBase::CommandManagerBase() = default;

CommandManagerBase::~CommandManagerBase()
{
    // Clear asks the commands to delete their snapshots before they are destroyed.
    Clear();
}

uint32_t CommandManagerBase::NextID()
{
    // Ids run from 1 to 0xFFFFFFEF and then start again at 1.
    if (++m_lastID == 0 || m_lastID >= 0xFFFFFFF0u)
        m_lastID = 1;
    return m_lastID;
}

void CommandManagerBase::Drop(Entry& e)
{
    if (e.snap && e.beforeID)
        e.snap->DeleteSnapShot(e.beforeID);
    if (e.final && e.afterID)
        e.final->DeleteSnapShot(e.afterID);
}

void CommandManagerBase::Trim()
{
    while (m_undo.size() > m_limit) {
        Drop(*m_undo.front());
        m_undo.erase(m_undo.begin());
        // Losing the oldest entry moves every depth down by one. With limit 3 and save point 2, a
        // fourth command makes it 1; from 0 it becomes -1, as the saved state can no longer be
        // reached by undoing.
        if (m_savePoint >= 0)
            --m_savePoint;
    }
}

Error CommandManagerBase::Execute(std::unique_ptr<UndoCommand> cmd)
{
    if (!cmd)
        return Error(DBErr::kUnsupported);
    Error e = cmd->Do();
    if (e)
        return e;
    auto entry = std::make_unique<Entry>();
    entry->plain = std::move(cmd);
    Push(std::move(entry));
    return {};
}

Error CommandManagerBase::DoCommand(std::unique_ptr<IUndoCommand> cmd)
{
    if (!cmd)
        return Error(DBErr::kUnsupported);
    const uint32_t id = NextID();
    // The state has to be saved before Execute changes it. On failure the id is deleted and the
    // stacks stay untouched, redo steps included.
    if (Error e = cmd->SaveSnapShot(id)) {
        cmd->DeleteSnapShot(id);
        return e;
    }
    if (Error e = cmd->Execute()) {
        cmd->DeleteSnapShot(id);
        return e;
    }
    auto entry = std::make_unique<Entry>();
    entry->snap = std::move(cmd);
    entry->beforeID = id;
    Push(std::move(entry));
    return {};
}

void CommandManagerBase::ClearRedo()
{
    for (auto& r : m_redo)
        Drop(*r);
    m_redo.clear();
    // Saved at depth 5 and undone to 3, the save point lay among the redo steps just dropped.
    if (m_savePoint > int64_t(m_undo.size()))
        m_savePoint = -1;
}

// A new change: the redo steps go, and a save point among them with them.
void CommandManagerBase::Push(std::unique_ptr<Entry> entry)
{
    m_lastAction = kLastNone;
    // Must run before the push: the larger stack could otherwise make a lost save point look
    // valid.
    ClearRedo();
    m_undo.push_back(std::move(entry));
    Trim();
}

unistring CommandManagerBase::GetUndoName() const
{
    if (m_undo.empty() || !m_undo.back()->plain)
        return {};
    return m_undo.back()->plain->GetName();
}

unistring CommandManagerBase::GetRedoName() const
{
    if (m_redo.empty() || !m_redo.back()->plain)
        return {};
    return m_redo.back()->plain->GetName();
}

UndoOperations CommandManagerBase::GetUndoOperation() const
{
    if (m_undo.empty() || !m_undo.back()->snap)
        return kUndoNone;
    return m_undo.back()->snap->GetOperation();
}

UndoOperations CommandManagerBase::GetRedoOperation() const
{
    if (m_redo.empty() || !m_redo.back()->snap)
        return kUndoNone;
    return m_redo.back()->snap->GetOperation();
}

void CommandManagerBase::Undo()
{
    if (m_undo.empty())
        return;
    auto entry = std::move(m_undo.back());
    m_undo.pop_back();
    if (entry->plain) {
        entry->plain->Undo();
    } else {
        // The newest change has no snapshot of its result yet; an older one
        // has it in the snapshot of the change after it.
        if (!entry->final && m_factory && m_redo.empty()) {
            // Has to be saved before Unexecute, while the result of the change still exists.
            entry->final = m_factory->CreateFinalSnapshotCommand(entry->snap->GetOperation(),
                entry->snap->GetSnapshotOption());
            if (entry->final) {
                entry->afterID = NextID();
                if (entry->final->SaveSnapShot(entry->afterID)) {
                    entry->final->DeleteSnapShot(entry->afterID);
                    // The undo goes on without the snapshot; Redo then finds another way.
                    entry->final.reset();
                    entry->afterID = 0;
                }
            }
        }
        entry->snap->Unexecute();
        // The entry has already left m_undo, so its size is the depth after the undo.
        entry->snap->SetDirtyFlag(!IsAtSavePoint());
    }
    m_redo.push_back(std::move(entry));
    m_lastAction = kLastUndo;
}

void CommandManagerBase::Redo()
{
    if (m_redo.empty())
        return;
    auto entry = std::move(m_redo.back());
    m_redo.pop_back();
    m_lastAction = kLastRedo;
    if (entry->plain) {
        entry->plain->Redo();
        m_undo.push_back(std::move(entry));
        return;
    }
    // The state after a change comes from its final snapshot, else from the snapshot before the
    // next change, which is the same state. After A and B are both undone, redoing A uses B's
    // beforeID. With neither, the command runs again.
    if (entry->final)
        entry->snap->RedoExecute(entry->afterID);
    else if (!m_redo.empty() && m_redo.back()->snap)
        entry->snap->RedoExecute(m_redo.back()->beforeID);
    else
        entry->snap->Execute();
    m_undo.push_back(std::move(entry));
    m_undo.back()->snap->SetDirtyFlag(!IsAtSavePoint());
}

void CommandManagerBase::Clear(bool clearDirty)
{
    for (auto& e : m_undo)
        Drop(*e);
    for (auto& e : m_redo)
        Drop(*e);
    m_undo.clear();
    m_redo.clear();
    // Depth 0 makes the emptied history count as saved; -1 matches no depth.
    m_savePoint = clearDirty ? 0 : -1;
    m_lastAction = kLastNone;
}

IUndoCommand* CommandManagerBase::GetTopUndoCommand() const
{
    // Null for an empty stack and also when the top entry is a plain command.
    return m_undo.empty() ? nullptr : m_undo.back()->snap.get();
}

IUndoCommand* CommandManagerBase::GetTopRedoCommand() const
{
    return m_redo.empty() ? nullptr : m_redo.back()->snap.get();
}

void CommandManagerBase::DeleteLastCommand(bool restore, bool deleteSnapshots)
{
    if (m_undo.empty())
        return;
    auto entry = std::move(m_undo.back());
    m_undo.pop_back();
    // The entry does not go to the redo stack, so this step cannot be redone.
    if (restore) {
        if (entry->plain)
            entry->plain->Undo();
        else
            entry->snap->Unexecute();
    }
    if (deleteSnapshots)
        Drop(*entry);
    if (m_savePoint > int64_t(m_undo.size()))
        m_savePoint = -1;
}

void CommandManagerBase::SetLimit(size_t n)
{
    // At least one step is kept, even for a limit of 0.
    m_limit = n == 0 ? 1 : n;
    Trim();
}

void CommandManagerBase::UpdateSavePointID()
{
    m_savePoint = int64_t(m_undo.size());
}

}
