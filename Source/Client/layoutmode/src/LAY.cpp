#include "layoutmode/LAY.h"

#include "app/CTNRegistry.h"
#include "app/GenPrefsType.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XKeyState.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "layoutmode/LMU_LockSelectionCommand.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSAlert.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBResource.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <cmath>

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
    const auto& layout = window.GetLayout();
    if (layout && layout->GetObjectStore().GetSelectedCount() > 0) {
        LAY_SelectAllObjects(window, false, 0, nullptr);
        if (SelectionViewManager* selection = window.GetSelectionViewManager())
            selection->ClearSelection();
        else
            SelectionViewManager::ClearSelectedFlags(layout->GetObjectStore());
    }
    window.GetSelectionPropMgr().AnalyzeSelection(false);
}

bool LAY_Apply(TNDocWindow& window, uint8_t operation, bool, const Vireo::LayoutObject*, bool leaveTextEditing)
{
    enum : uint8_t { kGroup = 1, kUngroup = 2, kLock = 3, kUnlock = 4 };
    if (window.OpenLayout(true))
        return false;
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return false;
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
        leaveTextEditing && active && active->ExitNonDataEntry())
        return false;
    bool result = true;
    if (layout->GetObjectStore().GetSelectedCount() > 0) {
        if (operation == kGroup || operation == kUngroup)
            LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(window, operation == kGroup, true);
        else if (operation == kLock || operation == kUnlock)
            LMU_LockSelectionCommand::LockSelection(window, operation == kLock);
        else if (!(operation >= 31 && operation <= 34) && !(operation >= 42 && operation <= 47))
            result = false; // formatting the selection is not offered yet
    }
    if (window.GetSelectedPartIndex() >= 0) {
        // The part's own change follows and is undone with this snapshot.
        const bool pending = window.IsSnapshotPending();
        window.SetSnapshotPending(false);
        window.SetSnapshotTaken(false);
        LMU_Command::SnapShotCommand(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true);
        window.SetSnapshotPending(pending);
        window.SetSnapshotTaken(false);
        return result;
    }
    window.SetChangeMask(operation < 64 ? uint64_t(1) << operation : 0);
    return result;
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

namespace {

constexpr double kLayoutLimit = 32000;
constexpr unsigned short kCommandKeyCode = 55;

}

void GridPt(const Vireo::CoordPoint& origin, int16_t spacing, Vireo::CoordPoint& point)
{
    if (spacing < 2)
        return;
    auto axis = [spacing](double from, double p) {
        const double d = p - from;
        const int s = d < 0 ? -1 : 1;
        const int16_t magnitude = int16_t(std::fabs(d) + spacing / 2);
        return from + double(int16_t((magnitude / spacing) * s * spacing));
    };
    point = { axis(origin.x, point.x), axis(origin.y, point.y) };
}

void LAY_GridifyPt(const TNDocWindow& window, const Vireo::CoordPoint& origin, Vireo::CoordPoint& point)
{
    if (!window.HasGridFlag(2) || XKeyState(kCommandKeyCode))
        return;
    GridPt(origin, int16_t(std::trunc(double(window.GetMajorGridSpacing()))), point);
}

bool LAY_FitRectInLayout(TNDocWindow& window, Vireo::CoordRect& rect, const Vireo::CoordPoint& anchor, bool centre,
    bool atPoint, bool keepInside)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetPartList().Count() == 0)
        return false;
    if (rect.width > kLayoutLimit || rect.height > kLayoutLimit) {
        TNError::HandleError(TNError(Vireo::Error(kObjectTooLarge)));
        rect.left = std::round(rect.left);
        rect.top = std::round(rect.top);
        return false;
    }
    Vireo::LayoutPartList& parts = layout->GetPartList();
    double height = parts.GetTotalHeight();
    double growth = std::max(0.0, rect.height - height);
    Vireo::CoordPoint at { rect.left, rect.top };
    if (centre)
        at = { anchor.x - rect.width / 2, anchor.y - rect.height / 2 };
    else if (atPoint)
        at = anchor;
    else
        growth = std::max(growth, rect.top + rect.height - height);
    growth = std::min(growth + 1, kLayoutLimit - height);
    bool fits = true;
    if (growth > 1) {
        if (TNError::ConfirmAlert(TNError(Vireo::Error(kEnlargeLayout))) == 1) {
            // A rectangle in or above the body grows the body; one below it
            // the part under it, else the last part.
            const int body = parts.FindPart(Vireo::LayoutPart::kBody);
            const double bodyBottom = body < 0 ? -1 : double(parts.GetPart(size_t(body)).GetTop()) + parts.GetPart(size_t(body)).GetHeight();
            int part = body >= 0 && !(rect.top > bodyBottom) ? body : parts.PartAt(int(rect.top));
            if (part < 0)
                part = int(parts.Count()) - 1;
            const Vireo::LayoutPart& grown = parts.GetPart(size_t(part));
            parts.SetPartHeight(size_t(part), int16_t(grown.GetHeight() + int(std::ceil(growth))));
            height = parts.GetTotalHeight();
            window.MarkLayoutViewForRebuild();
        } else {
            fits = false;
        }
    }
    rect.left = at.x;
    rect.top = at.y;
    if (keepInside) {
        if (rect.Right() > kLayoutLimit)
            rect.left -= rect.Right() - kLayoutLimit;
        if (rect.Bottom() > height)
            rect.top -= rect.Bottom() - height;
    }
    rect.left = std::round(std::max(0.0, rect.left));
    rect.top = std::round(std::max(0.0, rect.top));
    return fits;
}

bool LAY_VerifyBounds(TNDocWindow& window, Vireo::CoordRect& rect, bool fix)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    const Vireo::CoordRect copy = rect;
    const double height = layout->GetPartList().GetTotalHeight();
    Vireo::CoordRect r = rect;
    r.left = std::clamp(r.left, 0.0, kLayoutLimit);
    r.top = std::clamp(r.top, 0.0, height);
    const double right = std::clamp(r.left + r.width, 0.0, kLayoutLimit);
    const double bottom = std::clamp(r.top + r.height, 0.0, height);
    if (right != r.left + r.width || bottom != r.top + r.height) {
        r.width = right - r.left;
        r.height = bottom - r.top;
    }
    if (r.left == copy.left && r.top == copy.top && r.width == copy.width && r.height == copy.height)
        return true;
    rect = copy;
    if (!fix)
        return false;
    Vireo::CoordRect fitted = rect;
    const Vireo::CoordPoint anchor { std::round(rect.left), std::round(rect.top) };
    if (!LAY_FitRectInLayout(window, fitted, anchor, false, false, true))
        return false;
    const int16_t dx = int16_t(fitted.left - rect.left), dy = int16_t(fitted.top - rect.top);
    rect = fitted;
    if (dx == 0 && dy == 0)
        return true;
    Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    for (Vireo::LayoutObject::Key key : store.GetTopLevelObjects()) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (!object->HasFlag(Vireo::LayoutObject::kSelected) || object->HasFlag(Vireo::LayoutObject::kLocked))
            continue;
        const Vireo::XRect& b = object->GetBounds();
        store.SetBounds(key, { int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx) });
    }
    return true;
}
