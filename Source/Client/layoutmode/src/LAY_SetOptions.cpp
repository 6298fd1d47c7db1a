/*
 * Runs the modal layout setup sheet on the window's open layout and keeps the outcome as a single
 * undo step. The sheet's model works on the live layout, so a copy taken beforehand tells whether
 * anything changed, and an undo snapshot taken beforehand can bring the old state back. An
 * accepted change ends by moving the window off a view style that the layout no longer allows.
 */
#include "layoutmode/LAY.h"

#include "layoutmode/CLaySetupMdl.h"
#include "layoutmode/CLayoutSetupSheet.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutTriggerDialogModel.h"
#include "layoutmode/PART.h"

#include "app/AppCommand.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"

#include "Trellis/CommandManagerBase.h"
#include "Trellis/TNLayout.h"

namespace {

constexpr int16_t kStrings = 329, kLayoutSetupTitle = 1016;

}

void LAY_ResetViewStyle(TNDocWindow& window)
{
    // The mask holds one bit per view style. With a mask of 6, styles 1 and 2 are allowed, so a
    // window in style 0 moves to 1, the lowest allowed one. A zero mask or a missing layout leaves
    // the style as it is.
    const auto& layout = window.GetLayout();
    const uint8_t allowed = layout ? layout->GetAllowedViews() : 0;
    if (!allowed || (allowed & (1u << window.GetViewStyle())))
        return;
    for (int16_t style = 0; style <= 2; ++style)
        if (allowed & (1u << style)) {
            window.SetViewStyle(style);
            return;
        }
}

void LAY_SetOptions(TNDocWindow& window)
{
    // Has to be read before OpenLayout opens the layout; a cancel reverts the layout only if this
    // call opened it.
    const bool wasOpen = window.IsLayoutOpen();
    if (window.OpenLayout(true) || !window.GetLayout())
        return;
    const bool pending = window.IsSnapshotPending();
    window.SetSnapshotPending(false);
    window.SetSnapshotTaken(true);
    Vireo::CommandManagerBase& undo = window.GetCommandManager();
    const Vireo::TNLayout before = *window.GetLayout();
    const bool snapshot = !LMU_Command::SnapShotCommand(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true);
    // Counts as a cancel until the sheet has run, so a layout that is missing after the snapshot
    // takes the undo path below.
    long result = 2;
    if (window.GetLayout()) {
        CLaySetupMdl model(window, *window.GetLayout());
        LayoutTriggerDialogModel triggers(*window.GetLayout());
        CLayoutSetupSheet sheet(XGetResString(kStrings, kLayoutSetupTitle, kXCleanupDisplay), &model, &window, 0,
            triggers);
        result = sheet.DoModal();
        if (result == 1)
            triggers.ApplyModelToLayout();
    }
    const bool changed = window.GetLayout() && !window.GetLayout()->SameAs(before);
    if (result == 1 && changed) {
        window.LayoutEdited();
        if (DocViewController* doc = window.GetDocViewController())
            doc->LayoutViewNeedsUpdate(true);
        window.InvalStatusArea();
        PART_ResetSizeInfo(window, false, false);
        if (AppCommandTarget(nullptr) == &window)
            GlobalNeeds |= kNeedsMenuUpdate | kNeedsViewMenuReinstall;
        LAY_ResetViewStyle(window);
    } else if (snapshot) {
        // Cancel puts the layout back as the snapshot holds it, then drops
        // the step; an OK that changed nothing only drops it.
        undo.DeleteLastCommand(result != 1, true);
        if (result != 1 && !wasOpen)
            window.RevertLayout();
    }
    window.SetSnapshotPending(pending);
    window.SetSnapshotTaken(false);
}
