/*
 * Applies one formatting command to the selection's work list. The list is first marked in the
 * store, then gathered by a visitor and handed object by object to a formatter that holds the
 * command, the selection's attributes and the file user.
 */
#include "LAY_FormatSelection.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "LayoutObjectFormatter.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/WorkListLayoutObjectVisitor.h"

#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

bool LAY_FormatSelection(TNDocWindow& window, uint8_t code, bool, const Vireo::LayoutObject* only, bool)
{
    if (!LayoutObjectFormatter::IsCode(code))
        return false;
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // An empty work list still counts as handled, so the caller gets true.
    if (!LAY_BuildWorkList(store, true, false, false, false))
        return true;
    WorkListLayoutObjectVisitor marked(store);
    const Vireo::LayoutObjectList list = store.GetObjects(marked);
    LayoutObjectFormatter formatter(store, code, &window.GetSelectionPropMgr().GetSelectionAttrs(), &window.GetFileUser());
    bool skipped = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Vireo::LayoutObject& object = **it;
        if (object.HasFlag(Vireo::LayoutObject::kLocked)) {
            skipped = true;
            continue;
        }
        if (!only || &object == only)
            formatter.Apply(object);
    }
    // Reported after the loop, so that several locked objects give one message.
    if (skipped)
        TNError::HandleError(TNError(Vireo::Error(kLockedObjectsSkipped)));
    return true;
}
