/*
 * Lets the user edit the script triggers of the selected layout objects in one modal dialog, then
 * applies the edited model to them as one undo step. No snapshot is taken until the dialog is
 * accepted with changes, so a cancel has nothing to undo.
 */
#include "layoutmode/LAY.h"

#include "layoutmode/LMU_Command.h"

#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "scripts/LayoutObjectTriggerDialogModel.h"
#include "scripts/ScriptTriggerSetupUI.h"

#include "Trellis/CommandManagerBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

void LAY_SetScriptTriggers(TNDocWindow& window)
{
    if (window.OpenLayout(true) || !window.GetLayout())
        return;
    Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    // Filled in step with the object pointers: the dialog's model reads the pointers, while the
    // keys are what still identifies the objects afterwards.
    std::vector<Vireo::LayoutObject::Key> keys;
    std::vector<const Vireo::LayoutObject*> selected;
    for (const Vireo::LayoutObject* object : store.GetAllObjects())
        if (object->HasFlag(Vireo::LayoutObject::kSelected)) {
            keys.push_back(object->GetKey());
            selected.push_back(object);
        }
    if (selected.empty())
        return;
    LayoutObjectTriggerDialogModel model(window, selected);
    if (ScriptTriggerSetupUIWrapperMac(model).DoModal() != 1 || !model.IsModified())
        return;
    // The objects are found again by key after the modal run.
    std::vector<Vireo::LayoutObject*> objects;
    // An object whose key no longer resolves is left out rather than passed on as null.
    for (Vireo::LayoutObject::Key key : keys)
        if (Vireo::LayoutObject* object = window.GetLayout()->GetObjectStore().GetObject(key))
            objects.push_back(object);
    const bool pending = window.IsSnapshotPending();
    window.SetSnapshotPending(false);
    window.SetSnapshotTaken(true);
    const bool snapshot = !LMU_Command::SnapShotCommand(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true);
    if (model.ApplyToObjects(objects)) {
        window.LayoutEdited();
        if (DocViewController* doc = window.GetDocViewController())
            doc->LayoutViewNeedsUpdate(true);
    } else if (snapshot) {
        // Nothing was applied, so the step is dropped without putting the layout back.
        window.GetCommandManager().DeleteLastCommand(false, true);
    }
    window.SetSnapshotPending(pending);
    window.SetSnapshotTaken(false);
}
