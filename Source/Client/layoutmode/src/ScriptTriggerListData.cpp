/*
 * Feeds a list control from the script trigger dialog model: column 0 shows the event name with
 * its check box, column 1 the script name. Reads go to the model's entry for the row, and check
 * changes are written to the model before the base class is told.
 */
#include "ScriptTriggerListData.h"

#include "layoutmode/ScriptTriggerDialogModel.h"

#include "scripts/ScriptNameFromTrigger.h"

ScriptTriggerListData::ScriptTriggerListData(Vireo::TNFileUser& file, ScriptTriggerDialogModel& model,
    CMacListCtrl* control)
    : XListDataSpec(control), m_file(file), m_model(model)
{
    // Taken once here; entries added to the model later do not change the count by themselves.
    SetItemCount(int(model.GetCount()));
}

Vireo::unistring ScriptTriggerListData::GetItemText(int row, int column) const
{
    const DialogTriggerEntry* entry = m_model.GetEntry(row);
    if (!entry)
        return {};
    if (column == 0)
        return Vireo::ScriptTrigger::GetEventNameStr(entry->GetTrigger().GetID());
    Vireo::unistring text;
    if (column == 1)
        ScriptNameFromTrigger(m_file, entry->GetTrigger(), text, true);
    return text;
}

bool ScriptTriggerListData::IsTriStateCheck(int row, int column) const
{
    // Other columns get a null entry and so answer false, as does a row out of range.
    const DialogTriggerEntry* entry = column == 0 ? m_model.GetEntry(row) : nullptr;
    return entry && entry->IsTriStateAllowed();
}

bool ScriptTriggerListData::GetCheck(int row, int column) const
{
    const DialogTriggerEntry* entry = column == 0 ? m_model.GetEntry(row) : nullptr;
    return entry && entry->GetState() == DialogTriggerEntry::kOn;
}

int ScriptTriggerListData::GetTriCheck(int row, int column) const
{
    const DialogTriggerEntry* entry = column == 0 ? m_model.GetEntry(row) : nullptr;
    if (!entry)
        return 0;
    // Mixed is reported as -1, the same coding SetTriCheck accepts.
    return entry->GetState() == DialogTriggerEntry::kOn ? 1 : entry->GetState() == DialogTriggerEntry::kMixed ? -1 : 0;
}

void ScriptTriggerListData::SetState(int row, uint16_t state)
{
    // For a row without an entry, neither the model's changed mark nor the last changed row is
    // touched.
    if (DialogTriggerEntry* entry = m_model.GetEntry(row)) {
        entry->SetState(state);
        m_model.SetChanged();
        m_lastChangedRow = row;
    }
}

void ScriptTriggerListData::SetCheck(int row, int column, signed char check, signed char redraw)
{
    // Negative rows stop here and do not reach the base class.
    if (row < 0)
        return;
    if (column == 0)
        SetState(row, check ? DialogTriggerEntry::kOn : DialogTriggerEntry::kOff);
    XListDataSpec::SetCheck(row, column, check, redraw);
}

void ScriptTriggerListData::SetTriCheck(int row, int column, int state, signed char redraw)
{
    if (row < 0)
        return;
    // Any state other than 1 or -1 counts as off.
    if (column == 0)
        SetState(row, state == 1 ? DialogTriggerEntry::kOn : state == -1 ? DialogTriggerEntry::kMixed : DialogTriggerEntry::kOff);
    XListDataSpec::SetTriCheck(row, column, state, redraw);
}
