#include "layoutmode/LAY.h"

#include "app/CTNRegistry.h"
#include "app/GenPrefsType.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSAlert.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBResource.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNFileUser.h"

namespace {

constexpr int16_t kLayoutStrings = 329;
constexpr int16_t kSaveLayoutMessage = 605;
constexpr int16_t kDoNotAskAgain = 606;
constexpr int16_t kRevertConfirm = 3424;

enum SaveAnswer : int { kSave = 1, kCancel = 2, kDiscard = 3 };

// Alert 11076: Save, Cancel, Don't Save, with the do-not-ask-again box.
int AskToSave(bool& doNotAskAgain)
{
    NSRef<NSAlert> alert(new NSAlert());
    alert->setMessageText(Vireo::DBResource::GetResourceString(kLayoutStrings, kSaveLayoutMessage).ToUTF8());
    alert->addButtonWithTitle("Save", "\r");
    alert->addButtonWithTitle("Cancel", "\x1b");
    alert->addButtonWithTitle("Don't Save");
    alert->setShowsSuppressionButton(true);
    alert->setSuppressionTitle(Vireo::DBResource::GetResourceString(kLayoutStrings, kDoNotAskAgain).ToUTF8());
    const NSModalResponse response = alert->runModal();
    doNotAskAgain = alert->suppressionState();
    switch (response) {
    case NSAlertFirstButtonReturn:
        return kSave;
    case NSAlertThirdButtonReturn:
        return kDiscard;
    default:
        return kCancel;
    }
}

void SetDoNotAskAgain()
{
    gGenPrefs.options |= kSaveLayoutWithoutAsking;
    GenPrefs2Type prefs2;
    CTNRegistry().WriteGenPrefs(CTNRegistry::kGeneralOptionsOnly, gGenPrefs, prefs2, gGenPrefs, prefs2);
}

}

bool LAY_FileCanTakeWrites(const TNDocWindow& window)
{
    const Vireo::TNFileUser& user = window.GetFileUser();
    return !user.IsReadOnly() && !user.HasStateFlag(Vireo::TNFileUser::kStateDisconnected);
}

void LAY_Deselect(TNDocWindow& window, bool leaveActiveObject, bool clearPartSelection)
{
    if (clearPartSelection)
        window.ClearPartSelection();
    if (leaveActiveObject && window.GetDataEntryModel().GetActiveObject())
        window.GetDataEntryModel().ExitObject(true);
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->ClearSelection();
    else if (const auto& layout = window.GetLayout())
        SelectionViewManager::ClearSelectedFlags(layout->GetObjectStore());
    window.GetSelectionPropMgr().AnalyzeSelection(false);
}

bool LAY_Revert(TNDocWindow& window, bool ask, bool clearDirty)
{
    if (!window.IsLayoutOpen())
        return false;
    if (ask && window.HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged)
        && TNError::ConfirmAlert(TNError(Vireo::Error(kRevertConfirm))) != 1)
        return false;
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->ForgetSelection();
    window.RevertLayout();
    window.GetCommandManager().Clear(clearDirty);
    window.MarkLayoutViewForRebuild();
    return true;
}

Vireo::Error LAY_Commit(TNDocWindow& window, bool ask, bool stayInLayoutMode)
{
    if (!window.IsLayoutOpen())
        return {};
    if (Vireo::Error e = window.GetFileUser().CommitAllWindows())
        return e;
    const bool dirty = window.HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged);
    const bool layoutMode = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    bool save = dirty;
    if (dirty && ask && layoutMode && !(gGenPrefs.options & kSaveLayoutWithoutAsking)) {
        if (!LAY_FileCanTakeWrites(window)) {
            // Nothing can be stored: say so rather than drop the edits unnoticed.
            TNError::HandleError(TNError(Vireo::Error(6)));
            LAY_Revert(window, false, true);
            return Vireo::Error(6);
        }
        bool doNotAsk = false;
        const int answer = AskToSave(doNotAsk);
        if (answer == kCancel)
            return Vireo::Error(1);
        if (doNotAsk)
            SetDoNotAskAgain();
        save = answer == kSave;
    }
    if (!save)
        return LAY_Revert(window, false, !dirty) ? Vireo::Error() : Vireo::Error(1);
    if (layoutMode) {
        if (stayInLayoutMode && window.GetDataEntryModel().GetActiveObject())
            window.GetDataEntryModel().ExitObject(true);
        else if (!stayInLayoutMode)
            LAY_Deselect(window, true, true);
    }
    // The stored layout never keeps a selection.
    std::vector<Vireo::LayoutObject::Key> selected;
    if (const auto& layout = window.GetLayout())
        selected = SelectionViewManager::ClearSelectedFlags(layout->GetObjectStore());
    Vireo::Error e = window.SaveLayout();
    if (const auto& layout = window.GetLayout())
        SelectionViewManager::SetSelectedFlags(layout->GetObjectStore(), selected);
    if (e)
        return e;
    if (stayInLayoutMode && layoutMode)
        window.OpenLayout(true);
    window.GetCommandManager().UpdateSavePointID();
    window.MarkLayoutViewForRebuild();
    return {};
}
