#include "scripts/ScriptCommandManager.h"

const ScriptCommandManager::Snapshot* ScriptCommandManager::FindSnapshot(uint32_t id) const
{
    auto it = m_snapshots.find(id);
    return it == m_snapshots.end() ? nullptr : &it->second;
}

void ScriptCommandManager::DeleteLastCommandIfNotNeeded()
{
    if (GetUndoOperation() == Vireo::kUndoText && !m_lastModified)
        DeleteLastCommand(false, true);
}
