/*
 * Carries out layout editing for a document window: applying operations to the selection,
 * committing or reverting edits, duplicating and deleting layouts, and fitting rectangles to the
 * grid and the layout's parts. Edits are made on the window's open layout, and LAY_Commit either
 * stores them or drops them through LAY_Revert. Duplicating and deleting settle those edits first,
 * then change the file's layout catalog, keeping a copy to put back if saving fails. The selection
 * flags in the object store are shared by most steps, while the property manager mirrors them for
 * display.
 */
#include "layoutmode/LAY.h"

#include "app/CTNRegistry.h"
#include "app/GenPrefsType.h"
#include "app/MenuState.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "DesignSurface/LayoutObjectViewFactory.h"
#include "layoutmode/InspectorUI.h"
#include "layoutmode/LAY_TextObject.h"
#include "docwindow/DocViewController.h"
#include "docwindow/MinFieldSize.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XKeyState.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutObjectBadgeView.h"
#include "LMU_FormattingCommand.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "LayoutObjectFormatter.h"
#include "LMU_LockSelectionCommand.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/PART.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSAlert.h"
#include "Plinth/CharacterStyle.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBResource.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <cmath>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kLayoutStrings = 329;
constexpr int16_t kSaveLayoutMessage = 605;
constexpr int16_t kDoNotAskAgain = 606;
constexpr int16_t kRevertConfirm = 3424;
constexpr int16_t kOnlyLayout = 3410;
constexpr int16_t kDeleteLayoutConfirm = 3414;
constexpr size_t kMaxLayoutName = 100;
// The formatting operations whose attributes new objects take.
constexpr uint8_t kFirstDefaultOperation = 5, kLastDefaultOperation = 30;

// name Copy, name Copy 2, ... as no other layout of the file is named.
Vireo::unistring CopyName(const Vireo::TNLayoutCatalog& layouts, const Vireo::unistring& name)
{
    // The suffix is kept whole and the name is cut to make room, so the result has at most 100
    // UTF-16 units: " Copy 2" takes 7 and leaves 93 for the name.
    const auto fitted = [&name](const std::u16string& suffix) {
        return Vireo::unistring(name.str().substr(0, kMaxLayoutName - std::min(kMaxLayoutName, suffix.size())) + suffix);
    };
    Vireo::unistring candidate = fitted(u" Copy");
    for (int n = 2; layouts.FindLayoutByName(candidate); ++n) {
        const std::string number = std::to_string(n);
        candidate = fitted(u" Copy " + std::u16string(number.begin(), number.end()));
    }
    return candidate;
}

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

// Clears the part selection and the active object if asked, then the selected objects. The
// property manager is told last, even with no objects selected, because the first two steps may
// have changed what it describes.
void LAY_Deselect(TNDocWindow& window, bool leaveActiveObject, bool clearPartSelection)
{
    if (clearPartSelection)
        window.ClearPartSelection();
    if (leaveActiveObject && window.GetDataEntryModel().GetActiveObject())
        window.GetDataEntryModel().ExitObject(true);
    const auto& layout = window.GetLayout();
    if (layout && layout->GetObjectStore().GetSelectedCount() > 0) {
        LAY_SelectAllObjects(window, false, 0, nullptr);
        LAY_ResetSizeInfo(window, true, false, true);
        if (SelectionViewManager* selection = window.GetSelectionViewManager())
            selection->ClearSelection();
        else
            SelectionViewManager::ClearSelectedFlags(layout->GetObjectStore());
    }
    window.GetSelectionPropMgr().AnalyzeSelection(false);
}

// Applies an operation to the selected objects, takes an undo snapshot for a selected part, or,
// with nothing selected and no text active, saves the attributes as defaults for new objects.
// False means the layout can't be changed, text editing did not end, or the code is unknown for
// the selected objects.
bool LAY_Apply(TNDocWindow& window, uint8_t operation, bool formatting, const Vireo::LayoutObject* object,
    bool leaveTextEditing)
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
    // Codes 31 to 34 and 42 to 47 change no object here yet count as handled; other codes that no
    // branch takes give false. With no object selected the code is not judged and the result stays
    // true.
    if (layout->GetObjectStore().GetSelectedCount() > 0) {
        if (operation == kGroup || operation == kUngroup)
            LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(window, operation == kGroup, true);
        else if (operation == kLock || operation == kUnlock)
            LMU_LockSelectionCommand::LockSelection(window, operation == kLock);
        else if (LayoutObjectFormatter::IsCode(operation))
            LMU_FormattingCommand::FormatSelection(window, operation, formatting, object, leaveTextEditing);
        else if (!(operation >= 31 && operation <= 34) && !(operation >= 42 && operation <= 47))
            result = false;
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
    // Without a selection the window's attributes become those of new objects.
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    if (layout->GetObjectStore().GetSelectedCount() == 0 && !(active && active->HasActiveText())
        && operation >= kFirstDefaultOperation && operation <= kLastDefaultOperation && LAY_FileCanTakeWrites(window)) {
        SelectionPropMgr& props = window.GetSelectionPropMgr();
        // Copied before the call because the same object both holds the current attributes and is
        // asked to save them as defaults.
        const TSelectionAttrs applied = props.GetSelectionAttrs();
        props.SaveDefaultSelectionAttrs(&applied, operation);
    }
    // One bit stands for each operation, so 5 gives 0x20. Shifting a 64-bit value by 64 or more is
    // undefined, hence the empty mask for higher codes.
    window.SetChangeMask(operation < 64 ? uint64_t(1) << operation : 0);
    return result;
}

void LAY_Delete(TNDocWindow& window, bool ask)
{
    if (window.OpenLayout(true))
        return;
    if (ask && TNError::ConfirmAlert(TNError(Vireo::Error(kDeleteLayoutConfirm))) != 1) {
        TNError::HandleError(TNError(Vireo::Error(Vireo::DBErr::kCancelled)));
        return;
    }
    Vireo::TNFileUser& file = window.GetFileUser();
    Vireo::TNLayoutCatalog& layouts = file.GetLayoutCatalog();
    if (layouts.Count() < 2) {
        TNError::HandleError(TNError(Vireo::Error(kOnlyLayout)));
        return;
    }
    const Vireo::TNLayout::Key key = window.GetLayoutKey();
    const int index = layouts.GetLayoutIndex(key);
    // The layout's edits go with it.
    LAY_Revert(window, false, true);
    // The copy is taken after the revert and before the deletion, so a failure to delete or to
    // save puts the whole catalog back.
    const Vireo::TNLayoutCatalog kept = layouts;
    Vireo::Error e = layouts.DeleteLayout(key);
    if (!e)
        e = file.SaveSolution();
    if (e) {
        layouts = kept;
        TNError::HandleError(TNError(e));
        return;
    }
    // The same position is shown where possible: of five layouts, deleting index 3 goes to the new
    // index 3, while deleting index 5 is clamped to 4.
    const Vireo::TNLayout::Key next = layouts.GetLayoutKey(std::clamp(index, 1, int(layouts.Count())));
    // No window of the file stays on the layout that is gone.
    std::vector<Vireo::TNWindowModel*> showing;
    // The windows are gathered first and switched afterwards, so GotoLayout does not run while the
    // file is still going through its windows.
    file.ForEachWindowDo([&](Vireo::TNWindowModel& w) {
        if (&w != &window && w.GetLayoutKey() == key)
            showing.push_back(&w);
    });
    for (Vireo::TNWindowModel* w : showing)
        w->GotoLayout(next);
    if (Vireo::Error error = window.GotoLayout(next))
        TNError::HandleError(TNError(error));
    window.OpenLayout(true);
    window.MarkLayoutViewForRebuild();
}

void LAY_Duplicate(TNDocWindow& window)
{
    // Edits are settled first because the copy is made from the catalog's layout: after Don't Save
    // it holds the stored state, and after Cancel no copy is made.
    if (LAY_Commit(window, Ask::Yes, StayInLayoutMode::No))
        return;
    CAWaitCursor busy;
    Vireo::TNFileUser& file = window.GetFileUser();
    Vireo::TNLayoutCatalog& layouts = file.GetLayoutCatalog();
    const auto source = layouts.GetLayout(window.GetLayoutKey());
    if (!source) {
        TNError::HandleError(TNError(Vireo::Error(Vireo::DBErr::kMemberMissing)));
        return;
    }
    auto copy = Vireo::MakeRefCounted<Vireo::TNLayout>(*source);
    // The copy must not carry the source's key into the catalog; its key is read back after
    // AddLayout to go to the new layout.
    copy->SetKey(0);
    copy->SetName(CopyName(layouts, source->GetName()));
    const Vireo::TNLayoutCatalog kept = layouts;
    Vireo::Error e = layouts.AddLayout(copy, layouts.IsLayoutHidden(source->GetKey()));
    if (!e)
        e = file.SaveSolution();
    if (!e)
        e = window.GotoLayout(copy->GetKey());
    if (e) {
        layouts = kept;
        TNError::HandleError(TNError(e));
        return;
    }
    window.OpenLayout(true);
    window.MarkLayoutViewForRebuild();
}

// False means nothing was reverted: no layout is open or the user declined. With ask false, only
// the first can happen.
bool LAY_Revert(TNDocWindow& window, bool ask, bool clearDirty)
{
    if (!window.IsLayoutOpen())
        return false;
    // Typing still in the inspector may set the changed flag, so it is ended before that flag
    // decides whether to ask.
    InspectorUI::GetInstance().CommitEditing();
    if (ask && window.HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged)
        && TNError::ConfirmAlert(TNError(Vireo::Error(kRevertConfirm))) != 1)
        return false;
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->ForgetSelection();
    window.RevertLayout();
    // The recorded commands describe edits that RevertLayout has just dropped, so they can't stay
    // available for undo.
    window.GetCommandManager().Clear(clearDirty);
    window.MarkLayoutViewForRebuild();
    return true;
}

// Ends pending typing, then stores, discards or keeps the layout's edits. An empty error lets the
// caller go on; Cancel gives kCancelled and keeps the edits. The question is put only for a
// changed layout in layout mode, when the caller wants it and the preference has not turned it
// off; otherwise a changed layout goes straight to saving.
Vireo::Error LAY_Commit(TNDocWindow& window, Ask askFirst, StayInLayoutMode stay)
{
    const bool ask = askFirst == Ask::Yes;
    const bool stayInLayoutMode = stay == StayInLayoutMode::Yes;
    // A value typed into the inspector may be the first edit.
    InspectorUI::GetInstance().CommitEditing();
    if (!window.IsLayoutOpen())
        return {};
    // Text typed into a text object is part of the edits.
    LAY_ExitLayoutText(window);
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->CloseContextualHUDIfExists();
    if (Vireo::Error e = window.GetFileUser().CommitAllWindows())
        return e;
    // Read only now, since the inspector, text and window commits above may have made the first
    // change.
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
            return Vireo::Error(Vireo::DBErr::kCancelled);
        if (doNotAsk)
            SetDoNotAskAgain();
        save = answer == kSave;
    }
    // Reached with an unchanged layout or after Don't Save: clearDirty is true for the former and
    // false for the latter. With ask false, LAY_Revert fails only if the layout is no longer open.
    if (!save)
        return LAY_Revert(window, false, !dirty) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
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
    // The flags come back before the error is looked at, so a failed save keeps the selection too.
    // The layout is fetched anew because SaveLayout ran in between.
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

// Snaps a point to the nearest grid line on each axis, measured from the origin. The sign is set
// apart before the division, which cuts toward zero, so both sides round alike: with spacing 10
// and origin 0, 14 gives 10, 15 gives 20 and -15 gives -20. Spacing below 2 leaves the point
// alone.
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

// Places a rectangle in the layout, offering to make the layout taller when needed. The rectangle
// can change even when the result is false: one over 32000 in either direction is only rounded,
// and one whose enlargement is refused is still placed.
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
    // Centred and at-point placement compare the height alone; the remaining case also counts the
    // top. In a layout 100 high, a rectangle at top 90 with height 20 needs 10 more.
    double growth = std::max(0.0, rect.height - height);
    Vireo::CoordPoint at { rect.left, rect.top };
    if (centre)
        at = { anchor.x - rect.width / 2, anchor.y - rect.height / 2 };
    else if (atPoint)
        at = anchor;
    else
        growth = std::max(growth, rect.top + rect.height - height);
    // The extra 1 turns a need of 0 into 1, which passes the test below without a question, while
    // a need of 10 grows the part by 11. The cap holds the total height to 32000.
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
    // The top left corner wins over the far edges: with keepInside, a rectangle 120 high in a
    // layout of 100 is first pushed up to -20, then ends at 0 and reaches out below.
    rect.left = std::round(std::max(0.0, rect.left));
    rect.top = std::round(std::max(0.0, rect.top));
    return fits;
}

// True means the rectangle was inside or has been fitted. With fix, the unlocked selected objects
// at top level shift by the same distance, so they keep their places relative to each other;
// without it, an outside rectangle gives false and is left as it was.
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

// False comes only from a failed bounds check. With verify off nothing is fitted or scrolled, as
// when LAY_Deselect calls this just before clearing the selection.
bool LAY_ResetSizeInfo(TNDocWindow& window, bool invalidateRuler, bool verify, bool)
{
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    props.PropertiesMayHaveChanged(false);
    if (invalidateRuler) {
        RULER_InvalTextRuler(window, false);
        window.MarkFormattingUpdate();
    }
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetObjectStore().GetSelectedCount() == 0) {
        PART_ResetSizeInfo(window, true, true);
        return true;
    }
    Vireo::CoordRect readout, checked;
    LAY_GetSelection(window, readout, true, false, true);
    LAY_GetSelection(window, checked, true, false, false);
    if (verify) {
        const Vireo::CoordRect before = checked;
        if (!LAY_VerifyBounds(window, checked, true))
            return false;
        // Objects pulled back into the layout are shown where they are now.
        if (!(checked == before))
            LAY_GetSelection(window, readout, true, false, true);
    }
    props.SetSizingPosition(readout, false);
    if (!verify)
        return true;
    DocViewController* doc = window.GetDocViewController();
    // Scrolls only when no part of the selection is in view, so a partly visible one does not make
    // the view jump.
    if (doc && doc->GetDocumentView() && window.GetScrollableViewBounds().Intersect(readout).IsEmpty())
        doc->GetDocumentView()->ScrollRectToVisible(readout, true);
    return true;
}

void LAY_InstallBadges() { LayoutObjectViewFactory::SetLayoutModeAttacher(&LayoutObjectBadgeView::AttachTo); }

// Picks objects by their top alone, both limits included: with from 100, to 200 and delta 20, a
// top of 100 goes to 120, while an object starting at 90 stays even if it reaches past 100.
void LAY_OffsetObjects(Vireo::TNLayout& layout, int from, int to, int delta)
{
    if (delta == 0)
        return;
    Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    std::vector<std::pair<Vireo::LayoutObject::Key, Vireo::XRect>> moved;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        Vireo::XRect b = object.GetBounds();
        if (b.top < from || b.top > to)
            continue;
        b.top = int16_t(b.top + delta);
        b.bottom = int16_t(b.bottom + delta);
        moved.emplace_back(object.GetKey(), b);
    }
    // Bounds are set only after every object has been tested, so a change to one can't affect
    // which others are picked.
    for (const auto& [key, bounds] : moved)
        store.SetBounds(key, bounds);
}

void LAY_ChangeTheme(TNDocWindow&) {}

// Follows a new minimum size only if the field was exactly at the old one: a field 18 high with an
// old minimum of 18 grows to a new minimum of 24, while one 40 high keeps its size.
void LAY_RecalcFieldBounds(const TNDocWindow& window, Vireo::FieldLayoutObject& field, const Vireo::CoordSize& previousMinimum)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    // At these two rotations the minimum is applied to the width, so the width is compared and
    // changed instead of the height.
    const bool turned = field.GetRotation() == 900 || field.GetRotation() == 2700;
    Vireo::XRect bounds = field.GetBounds();
    const int extent = turned ? bounds.right - bounds.left : bounds.bottom - bounds.top;
    if (extent != int(turned ? previousMinimum.width : previousMinimum.height))
        return;
    Vireo::CoordSize minimum;
    GetMinFieldSize(window, field.GetStyle(), field.GetRepetitionCount(), field.GetRotation(), minimum, &field);
    if (turned)
        bounds.right = int16_t(bounds.left + std::lround(minimum.width));
    else
        bounds.bottom = int16_t(bounds.top + std::lround(minimum.height));
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    store.SetBounds(field.GetKey(), bounds);
    // The group takes its bounds from its children, so this has to follow the field's SetBounds.
    if (const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(store.GetObject(field.GetContainer())))
        group->UpdateBoundsBasedOnChildren(store);
}

int16_t CalcFieldLabelSize(const Vireo::CharacterStyle& style, bool keepSize)
{
    const int16_t own = int16_t(style.size);
    if (keepSize)
        return own;
    // The size menu's sizes, from index 0, smallest first.
    for (int i = MENU::kStandardPointSizes - 1; i >= 1; --i) {
        if (MENU::GetPointSize(i + 1) >= style.size)
            continue;
        const int16_t smaller = MENU::GetPointSize(i);
        // A smaller size of 8 points or less is not used; the style's own size stands.
        return smaller > 8 ? smaller : own;
    }
    return own;
}
