/*
 * Merges the script triggers of the selected layout objects into one row per event, and writes
 * edited rows back to the objects. The constructor builds the rows and ApplyToObjects carries them
 * out. Both rest on rowState: 0 means no trigger, 1 the same trigger on each object, and 2 a mixed
 * selection.
 */
#include "scripts/LayoutObjectTriggerDialogModel.h"

#include "Trellis/LayoutObject.h"

namespace {

using Trigger = Vireo::ScriptTrigger;

bool SwitchesPanels(const Vireo::LayoutObject& o)
{
    return o.GetKind() == Vireo::LayoutObject::kTabControl || o.GetKind() == Vireo::LayoutObject::kSlideControl;
}

}

const std::vector<uint16_t>& LayoutObjectTriggerDialogModel::ObjectEvents()
{
    static const std::vector<uint16_t> kEvents { Trigger::kOnObjectEnter, Trigger::kOnObjectKeystroke,
        Trigger::kOnObjectModify, Trigger::kOnObjectExit, Trigger::kOnPanelSwitch };
    return kEvents;
}

LayoutObjectTriggerDialogModel::LayoutObjectTriggerDialogModel(TNDocWindow& window,
    const std::vector<const Vireo::LayoutObject*>& objects)
    : TriggerDialogModel(window)
{
    // Starts false for an empty selection, which the loop would otherwise leave as true; one
    // object of another kind is enough to rule panel switching out.
    m_allowsPanelSwitch = !objects.empty();
    for (const Vireo::LayoutObject* o : objects)
        m_allowsPanelSwitch = m_allowsPanelSwitch && SwitchesPanels(*o);
    for (uint16_t id : ObjectEvents()) {
        TriggerDialogEntry& entry = AddEntry(id, objects.size() > 1);
        const Trigger* first = nullptr;
        size_t with = 0;
        bool same = true;
        for (const Vireo::LayoutObject* o : objects) {
            const Trigger* t = o->GetScriptTrigger(id, false);
            if (!t)
                continue;
            ++with;
            if (!first)
                first = t;
            else
                same = same && *t == *first;
        }
        if (!first)
            continue;
        entry.rowTrigger = *first;
        // With three objects of which two share a trigger, with is 2 and the row is mixed, even
        // though same holds. The row then carries the first trigger found.
        entry.rowState = with == objects.size() && same ? 1 : 2;
    }
}

// Returns whether an object was changed. A row in state 2 matches neither branch, so mixed
// triggers stay as they are on each object.
bool LayoutObjectTriggerDialogModel::ApplyToObjects(const std::vector<Vireo::LayoutObject*>& objects) const
{
    if (!IsModified())
        return false;
    bool changed = false;
    for (size_t row = 0; row < GetCount(); ++row) {
        const TriggerDialogEntry& entry = *GetEntry(int(row));
        for (Vireo::LayoutObject* o : objects) {
            const Trigger* stored = o->GetScriptTrigger(entry.rowTrigger.GetID(), true);
            // A trigger equal to the stored one is not set again, so it does not count as a
            // change.
            if (entry.rowState == 1 && entry.rowTrigger.HasScript() && (!stored || !(*stored == entry.rowTrigger))) {
                o->SetScriptTrigger(entry.rowTrigger);
                changed = true;
            } else if (entry.rowState == 0 && stored) {
                o->RemoveScriptTrigger(entry.rowTrigger.GetID());
                changed = true;
            }
        }
    }
    return changed;
}
