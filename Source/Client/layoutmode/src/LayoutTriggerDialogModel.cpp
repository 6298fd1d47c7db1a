/*
 * Carries a layout's script triggers into a dialog's list of entries and back. The constructor
 * fills the list from the standard set and from what the layout stores, and ApplyModelToLayout
 * writes entries back once something has changed.
 */
#include "layoutmode/LayoutTriggerDialogModel.h"

#include "Trellis/TNLayout.h"

LayoutTriggerDialogModel::LayoutTriggerDialogModel(Vireo::TNLayout& layout) : m_layout(layout)
{
    for (uint16_t id : LayoutTriggerSet)
        AddEntry(id);
    std::vector<uint16_t> ids;
    layout.GetScriptTriggerIDs(ids);
    AddModelIDsToList(ids);
    for (uint16_t id : ids) {
        DialogTriggerEntry* entry = nullptr;
        for (const auto& e : Entries())
            if (e->GetTrigger().GetID() == id) {
                entry = e.get();
                break;
            }
        // An ID the layout reports but the list lacks gets its own entry, so its script is not
        // lost from view.
        if (!entry)
            entry = &AddEntry(id);
        const Vireo::ScriptTrigger* stored = layout.GetScriptTrigger(id, true);
        // A stored trigger without a script does not turn its entry on.
        if (stored && stored->HasScript()) {
            entry->GetTrigger() = *stored;
            entry->SetState(DialogTriggerEntry::kOn);
        }
    }
}

void LayoutTriggerDialogModel::ApplyModelToLayout()
{
    if (!IsChanged())
        return;
    // Entries in a state other than on or off are passed over, and the layout keeps what it has
    // for them.
    for (const auto& entry : Entries()) {
        if (entry->GetState() == DialogTriggerEntry::kOn)
            m_layout.SetScriptTrigger(entry->GetTrigger());
        else if (entry->GetState() == DialogTriggerEntry::kOff)
            m_layout.RemoveScriptTrigger(entry->GetTrigger().GetID());
    }
}
