/*
 * Keeps the rows of a script trigger dialog in the order they were added and answers lookups by
 * row.
 */
#include "layoutmode/ScriptTriggerDialogModel.h"

#include <algorithm>

void ScriptTriggerDialogModel::AddModelIDsToList(std::vector<uint16_t>& ids) const
{
    // Adds to what the caller already has, skipping IDs present.
    for (const auto& entry : m_entries)
        if (std::find(ids.begin(), ids.end(), entry->GetTrigger().GetID()) == ids.end())
            ids.push_back(entry->GetTrigger().GetID());
}

size_t ScriptTriggerDialogModel::IndexOfFirstEnabledItemOrZero() const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->GetState() != DialogTriggerEntry::kOff)
            return i;
    // Zero also means no entry is enabled, or none exists.
    return 0;
}

DialogTriggerEntry* ScriptTriggerDialogModel::GetEntry(int row) const
{
    return row >= 0 && size_t(row) < m_entries.size() ? m_entries[size_t(row)].get() : nullptr;
}

DialogTriggerEntry& ScriptTriggerDialogModel::AddEntry(uint16_t id)
{
    // Entries are held by pointer, so the returned reference survives later additions.
    m_entries.push_back(std::make_unique<DialogTriggerEntry>(id));
    return *m_entries.back();
}
