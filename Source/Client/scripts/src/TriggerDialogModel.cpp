/*
 * Holds the rows of a script trigger dialog, each with a trigger and a check state, and answers
 * row queries for names and descriptions. Lookups go through GetEntry, so a bad row yields empty
 * text instead of an error. SelectScript edits one row's trigger through the script picker and
 * reports whether the row changed and whether it has a script.
 */
#include "scripts/TriggerDialogModel.h"

#include "scripts/ScriptNameFromTrigger.h"
#include "scripts/ScriptPickerManager.h"

#include "DesignSurface/DSFileUser.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/TNScriptCatalog.h"

uint16_t TriggerDialogEntry::AdvanceState()
{
    // With mixedAllowed the state runs 0, 1, 2, 0; without it 0 goes to 1, and 1 or 2 goes to 0.
    if (mixedAllowed)
        rowState = uint16_t((rowState + 1) % 3);
    else
        rowState = rowState == 0 ? 1 : 0;
    return rowState;
}

TriggerDialogEntry* TriggerDialogModel::GetEntry(int row) const
{
    return row >= 0 && size_t(row) < m_entries.size() ? m_entries[size_t(row)].get() : nullptr;
}

TriggerDialogEntry& TriggerDialogModel::AddEntry(uint16_t id, bool mixedAllowed)
{
    // Entries are held by pointer, so the returned reference stays valid when later additions make
    // the vector reallocate.
    m_entries.push_back(std::make_unique<TriggerDialogEntry>(id, mixedAllowed));
    return *m_entries.back();
}

int TriggerDialogModel::IndexOfFirstEnabledItemOrZero() const
{
    // State 2 counts as enabled too. A result of 0 can mean row 0 or that no row is enabled.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->rowState != 0)
            return int(i);
    return 0;
}

void TriggerDialogModel::EventNameForIndex(int row, Vireo::unistring& out) const
{
    const TriggerDialogEntry* entry = GetEntry(row);
    out = entry ? Vireo::ScriptTrigger::GetEventNameStr(entry->rowTrigger.GetID()) : Vireo::unistring();
}

void TriggerDialogModel::EventDescriptionForIndex(int row, Vireo::unistring& out) const
{
    const TriggerDialogEntry* entry = GetEntry(row);
    out = entry ? Vireo::ScriptTrigger::GetEventDescriptionStr(entry->rowTrigger.GetID()) : Vireo::unistring();
}

void TriggerDialogModel::ResultDescriptionForIndex(int row, Vireo::unistring& out) const
{
    const TriggerDialogEntry* entry = GetEntry(row);
    out = entry ? Vireo::ScriptTrigger::GetResultDescriptionStr(entry->rowTrigger.GetID()) : Vireo::unistring();
}

void TriggerDialogModel::ScriptNameForIndex(int row, Vireo::unistring& out) const
{
    out.clear();
    if (const TriggerDialogEntry* entry = GetEntry(row))
        ScriptNameFromTrigger(entry->rowTrigger, out, false);
}

void TriggerDialogModel::ScriptNameFromTrigger(const Vireo::ScriptTrigger& trigger, Vireo::unistring& out,
    bool withDetails) const
{
    ::ScriptNameFromTrigger(m_window.GetFileUser(), trigger, out, withDetails);
}

bool SelectScript(TriggerDialogModel& model, int row, bool& hasScript)
{
    // Set first so that the early return also leaves a defined value.
    hasScript = false;
    TriggerDialogEntry* entry = model.GetEntry(row);
    auto* file = dynamic_cast<DSFileUser*>(&model.GetContextWindow().GetFileUser());
    if (!entry || !file)
        return false;
    Vireo::ScriptTrigger& trigger = entry->rowTrigger;
    // The picker works on copies, so a cancelled pick leaves the trigger untouched.
    Vireo::TNScript::Key script = trigger.GetScriptNumber();
    uint64_t dataSource = trigger.GetFileReferenceKey().GetSerialKeyValue();
    Vireo::unistring parameter = trigger.GetParamText();
    bool changed;
    if (ScriptPickerManager::PickScriptExtended(*file, script, dataSource, parameter, true)) {
        trigger.SetScriptNumber(script);
        // Zero stands for no data source and becomes the null key, which the branch below reads as
        // a script in this file.
        trigger.SetFileReferenceKey(dataSource ? Vireo::HBAbstractKey::Serial(dataSource) : Vireo::HBAbstractKey());
        trigger.SetParamText(parameter);
        model.SetModified();
        changed = true;
    } else {
        // The script may have been deleted from within the picker.
        changed = trigger.HasScript() && trigger.GetFileReferenceKey().IsNull()
            && !file->GetScriptCatalog().GetScript(trigger.GetScriptNumber());
    }
    hasScript = trigger.HasScript();
    return changed;
}
