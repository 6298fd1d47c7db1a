/*
 * Edits the list of parts that divides a layout from top to bottom, and keeps the layout's objects
 * in step with it. Deleting and reordering come in pairs: a PART_Valid function checks and asks
 * the user, and a PART_Apply function makes the change. Heights, part order and object positions
 * depend on each other, so the order in which they are read and altered matters throughout. A
 * deleted part is first marked as removed and then taken out by PART_CommitLastOp, which is why
 * most counts and sums skip marked parts.
 */
#include "layoutmode/PART.h"

#include "layoutmode/LAY.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "dialogs/TNError.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Part = Vireo::LayoutPart;
// Serves as the open end of a vertical range; its negative is the open start in PART_GetLowBound.
constexpr int kBelowAll = 0x7FFF;

Vireo::LayoutPartList* Parts(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    return layout ? &layout->GetPartList() : nullptr;
}

// Takes an int so that callers can pass a neighbour such as index + 1 or a computed target and
// have it checked here.
bool ValidIndex(const Vireo::LayoutPartList& parts, int index)
{
    return index >= 0 && size_t(index) < parts.Count();
}

// The first row after the part: top 100 and height 50 give 150. Range tests on parts therefore use
// "less than" for the bottom.
int Bottom(const Part& part) { return part.GetTop() + part.GetHeight(); }

// Adds up the heights of parts not marked as removed. The default of -1 matches no index, so
// nothing is left out.
int ShownHeight(const Vireo::LayoutPartList& parts, int except = -1)
{
    int sum = 0;
    for (size_t i = 0; i < parts.Count(); ++i)
        if (!parts.GetPart(i).IsRemoved() && int(i) != except)
            sum += parts.GetPart(i).GetHeight();
    return sum;
}

// The change mask is set in any case, but LayoutEdited is called only while the layout is open.
void MarkChanged(TNDocWindow& window)
{
    window.SetChangeMask(window.GetChangeMask() | kPartsChangedMask);
    if (window.IsLayoutOpen())
        window.LayoutEdited();
}

void LayoutViewNeedsUpdate(TNDocWindow& window, bool full)
{
    if (DocViewController* doc = window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(full);
}

void SetHeight(Vireo::LayoutPartList& parts, int index, int height)
{
    // Clamped before the cast, so shrinking by more than the height gives 0 and not a negative
    // number.
    parts.SetPartHeight(size_t(index), int16_t(std::clamp(height, 0, kMaxLayoutHeight)));
}

bool IsSubSummary(Part::PartType t) { return t == Part::kLeadingSubSummary || t == Part::kTrailingSubSummary; }

// Keeps the sub-summaries on their side of the body across a reorder.
class ReorderPrep {
public:
    // Must be built before the move. The pivot is the body or, without one, the last leading
    // sub-summary: leading parts at 1 and 2 with a trailing one at 3 give 1 + 1 = 2. Without a
    // body and without both kinds of sub-summary it stays -1, and End does nothing.
    explicit ReorderPrep(const Vireo::LayoutPartList& parts)
    {
        m_body = parts.FindPart(Part::kBody) >= 0;
        if (m_body) {
            m_pivot = parts.FindPart(Part::kBody);
            return;
        }
        const int leading = parts.FindPart(Part::kLeadingSubSummary);
        if (leading < 0 || parts.FindPart(Part::kTrailingSubSummary) < 0)
            return;
        int further = 0;
        for (size_t i = size_t(leading) + 1; i < parts.Count(); ++i)
            if (parts.GetPart(i).GetType() == Part::kLeadingSubSummary)
                ++further;
        m_pivot = leading + further;
    }
    // Call after the move. Sub-summaries below the pivot become trailing and the others leading:
    // with the body at 2, a trailing part moved from 3 to 1 pushes the body to 3 and becomes
    // leading. Returns false if two of the same type then share a break field. The types are
    // changed even then, so a mere test needs a copy of the list.
    bool End(Vireo::LayoutPartList& parts) const
    {
        if (m_pivot < 0)
            return true;
        // The body is looked up again because the move may have shifted it; a pivot without a body
        // is a fixed position.
        const int pivot = m_body ? parts.FindPart(Part::kBody) : m_pivot;
        for (size_t i = 0; i < parts.Count(); ++i) {
            Part& part = parts.GetPart(i);
            if (!IsSubSummary(part.GetType()))
                continue;
            const bool trailing = int(i) > pivot;
            part.SetType(trailing ? Part::kTrailingSubSummary : Part::kLeadingSubSummary);
        }
        // A separate loop, since conflicts can be judged only when all types have been settled.
        for (size_t i = 0; i < parts.Count(); ++i)
            if (IsSubSummary(parts.GetPart(i).GetType())
                && GetConflictFields(parts, parts.GetPart(i).GetType(), int(i), parts.GetPart(i).GetBreakField()))
                return false;
        return true;
    }
    static bool GetConflictFields(const Vireo::LayoutPartList& parts, Part::PartType type, int index,
        const Vireo::unistring& key)
    {
        for (size_t i = 0; i < parts.Count(); ++i)
            if (int(i) != index && parts.GetPart(i).GetType() == type && !parts.GetPart(i).IsRemoved()
                && parts.GetPart(i).GetBreakField() == key)
                return true;
        return false;
    }

private:
    bool m_body = false;
    int m_pivot = -1;
};

// Picks objects by their top edge alone but returns the full bottom. For the range 100 to 200, an
// object from 190 to 230 counts and gives 230. Zero stands for "none found", and callers test for
// it.
int LowestBottomIn(const Vireo::TNLayout& layout, int from, int to)
{
    int low = 0;
    const Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        if (store.GetObjectAt(i).IsDeleted())
            continue;
        const Vireo::XRect& b = store.GetObjectAt(i).GetBounds();
        if (b.top >= from && b.top < to)
            low = std::max(low, int(b.bottom));
    }
    return low;
}

void ApplyMoveOpAt(TNDocWindow& window, int16_t index, TPartAction action, int amount)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    Vireo::LayoutPartList& parts = layout->GetPartList();
    switch (action) {
    case kPartActionResize:
        Set_PartResize(*layout, index, amount, true);
        break;
    case kPartActionMoveBoundary:
        if (!ValidIndex(parts, index + 1))
            return;
        // The boundary moves while the two parts together keep their height, as long as neither is
        // clamped: 50 and 80 with an amount of 10 become 60 and 70. Objects stay where they are.
        SetHeight(parts, index, parts.GetPart(size_t(index)).GetHeight() + amount);
        SetHeight(parts, index + 1, parts.GetPart(size_t(index) + 1).GetHeight() - amount);
        break;
    case kPartActionColumnWidth:
    default:
        // Print columns share the layout's width; nothing to change here.
        break;
    }
    if (action == kPartActionResize || action == kPartActionMoveBoundary) {
        if (DocViewController* doc = window.GetDocViewController()) {
            doc->WindowViewChangeNotification();
            doc->LayoutViewNeedsUpdate(true);
        }
    }
    MarkChanged(window);
}

}

// Turns a list index into a position among the parts not marked as removed. With part 1 of four
// marked, index 3 gives 2.
int16_t PART_GetTrueIndex(const Vireo::LayoutPartList& parts, int16_t index)
{
    int16_t shown = 0;
    for (int i = 0; i < index && size_t(i) < parts.Count(); ++i)
        if (!parts.GetPart(size_t(i)).IsRemoved())
            ++shown;
    return shown;
}

// Shows the error itself when it returns true, so callers need only stop. The count ends at two
// because more makes no difference. A window without a layout counts as having no parts.
bool PART_OnePartLeft(TNDocWindow& window)
{
    const Vireo::LayoutPartList* parts = Parts(window);
    int shown = 0;
    for (size_t i = 0; parts && i < parts->Count() && shown < 2; ++i)
        if (!parts->GetPart(i).IsRemoved())
            ++shown;
    if (shown >= 2)
        return false;
    TNError::HandleError(TNError(kOnePartLeftError));
    return true;
}

// Returns -1 when the list is empty or all its parts are marked as removed.
int16_t PART_GetLastIndex(const Vireo::TNLayout& layout)
{
    const Vireo::LayoutPartList& parts = layout.GetPartList();
    for (int i = int(parts.Count()) - 1; i >= 0; --i)
        if (!parts.GetPart(size_t(i)).IsRemoved())
            return int16_t(i);
    return -1;
}

// On false the value is left untouched. With kPartInfoNone it is untouched too, and the call only
// tells whether the part exists.
bool PART_Get(TNDocWindow& window, Part::PartType type, TPartInfo info, int16_t& value)
{
    const Vireo::LayoutPartList* parts = Parts(window);
    const int index = parts ? parts->FindPart(type) : -1;
    if (index < 0 || parts->GetPart(size_t(index)).IsRemoved())
        return false;
    const Part& part = parts->GetPart(size_t(index));
    switch (info) {
    case kPartInfoIndex: value = int16_t(index); break;
    case kPartInfoHeight: value = part.GetHeight(); break;
    case kPartInfoTop: value = part.GetTop(); break;
    case kPartInfoNone: break;
    }
    return true;
}

int PART_GetLowBound(TNDocWindow& window, int y)
{
    const auto& layout = window.GetLayout();
    return layout ? LowestBottomIn(*layout, -kBelowAll, y) : 0;
}

// Decides whether a part may be deleted, asking the user up to two questions. It is not a pure
// check: if the second question is accepted, another part is made taller so that the remaining
// layout still reaches down to the objects.
bool PART_ValidDelete(TNDocWindow& window, int16_t index, bool)
{
    const auto& layout = window.GetLayout();
    if (!layout || !window.IsLayoutOpen() || !ValidIndex(layout->GetPartList(), index))
        return false;
    Vireo::LayoutPartList& parts = layout->GetPartList();
    const Part& part = parts.GetPart(size_t(index));
    const int t = part.GetTop(), h = part.GetHeight(), b = t + h;
    bool inPart = false;
    int a = 0, presentB = 0;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        // Popovers are left out of both tests below.
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        // Deleted objects wait for the store's purge: they are in no part.
        if (object.GetKind() == Vireo::LayoutObject::kPopover || object.IsDeleted())
            continue;
        const Vireo::XRect& r = object.GetBounds();
        if (r.top >= t && r.top < b)
            inPart = true;
        // For an object outside the part, a is where its bottom will be after the deletion, and
        // presentB is where it is now. Objects starting below the part move up by its height: a
        // bottom of 260 with a part of 50 gives 210.
        if ((r.top < t || r.top >= b) && r.bottom > a) {
            a = r.top >= b ? r.bottom - h : r.bottom;
            presentB = r.bottom;
        }
    }
    const int all = ShownHeight(parts), rest = ShownHeight(parts, index);
    if (inPart && TNError::ConfirmAlert(TNError(kObjectsInPartAlert)) != 1)
        return false;
    // Asks only if the deletion itself would leave an object hanging out; one that already reaches
    // the layout's end does not count. With heights 100, 50 and 100 and the middle part going, an
    // object from 90 to 230 exceeds the remaining 200 but not the present 250, so the question is
    // asked.
    if (a > rest && all > presentB) {
        if (TNError::ConfirmAlert(TNError(kObjectsBelowLayoutAlert)) != 1)
            return false;
        // The part above the last that stays grows: parts already marked
        // for removal do not count.
        std::vector<int> shown;
        for (size_t i = 0; i < parts.Count(); ++i)
            if (!parts.GetPart(i).IsRemoved())
                shown.push_back(int(i));
        const int n = int(shown.size());
        // Normally the second last shown part grows. If that is the one being deleted, the one
        // above it is taken. With shown parts 0, 1 and 2 and index 1, n is 3 and at is 0. A result
        // below zero means there is no such part, and nothing grows.
        const int at = n >= 2 && index == shown[size_t(n - 2)] ? n - 3 : n - 2;
        if (at >= 0) {
            Set_PartResize(*layout, int16_t(shown[size_t(at)]), a - rest, false);
            LayoutViewNeedsUpdate(window, false);
        }
    }
    return true;
}

// On a merge the next part takes over the height and the objects stay in place: 60 merged into 40
// gives 100. On a delete the part's objects go and those below move up. Without an amount, the
// part's own height is used.
void PART_Apply_PartDelete(TNDocWindow& window, int16_t index, TPartAction action, std::optional<int> amount)
{
    const auto& layout = window.GetLayout();
    if (!layout || !ValidIndex(layout->GetPartList(), index))
        return;
    Vireo::LayoutPartList& parts = layout->GetPartList();
    const Part part = parts.GetPart(size_t(index));
    const int value = amount.value_or(part.GetHeight());
    if (action == kPartActionMerge) {
        if (ValidIndex(parts, index + 1))
            SetHeight(parts, index + 1, parts.GetPart(size_t(index) + 1).GetHeight() + value);
    } else if (action == kPartActionDelete) {
        // The deletion has to come first. Objects moved up from below would otherwise land in this
        // part's range and be deleted with it.
        LAY_DeleteObjects(window, index);
        LAY_OffsetObjects(*layout, Bottom(part), kBelowAll, -value);
    }
    Part& marked = parts.GetPart(size_t(index));
    // A value above zero marks the part as removed; zero or less clears the mark.
    // PART_CommitLastOp acts on this mark.
    marked.SetFlags(value > 0 ? marked.GetFlags() | Part::kRemoved : marked.GetFlags() & ~uint32_t(Part::kRemoved));
    parts.RecalcOffsets();
    PART_CommitLastOp(window);
    if (window.IsLayoutOpen())
        window.LayoutEdited();
}

// Takes out one marked part per call, the one with the highest index. A selection below it moves
// up by one to stay on the same part. The change mask is set even when no part was marked.
void PART_CommitLastOp(TNDocWindow& window)
{
    if (Vireo::LayoutPartList* parts = Parts(window)) {
        for (int i = int(parts->Count()) - 1; i >= 0; --i) {
            if (!parts->GetPart(size_t(i)).IsRemoved())
                continue;
            parts->RemovePart(size_t(i));
            if (window.GetSelectedPartIndex() > i)
                window.SetSelectedPartIndex(int16_t(window.GetSelectedPartIndex() - 1));
            break;
        }
    }
    window.SetChangeMask(window.GetChangeMask() | kPartsChangedMask);
}

// Checks a move by distance places without touching the real list. On success it flips the sign of
// distance in the caller's variable, and PART_Apply_PartReorder flips it back: 2 becomes -2 here
// and 2 again there.
bool PART_ValidReorder(TNDocWindow& window, int16_t index, int16_t& distance)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const int to = index + distance;
    if (!ValidIndex(parts, index) || !ValidIndex(parts, to) || distance == 0)
        return false;
    // The move is tried on a copy of the list.
    Vireo::LayoutPartList trial = parts;
    const ReorderPrep prep(trial);
    trial.MovePart(size_t(index), size_t(to));
    if (!prep.End(trial)) {
        TNError::HandleError(TNError(kSubSummaryConflictError));
        return false;
    }
    const Part& part = parts.GetPart(size_t(index));
    // Estimates how far down objects will go. Moving down, the part's own objects travel to the
    // target's bottom; moving up, the parts passed over each drop by the moved part's height. With
    // heights 50, 30 and 20, moving part 0 by 2 gives a growth of 100 - 50 = 50. An object ending
    // at 60 would then end at 110, beyond the layout's 100, so the user is asked.
    int from = 0, till = 0, growth = 0;
    if (distance > 0) {
        from = part.GetTop();
        till = Bottom(part);
        growth = Bottom(parts.GetPart(size_t(to))) - Bottom(part);
    } else {
        from = parts.GetPart(size_t(to)).GetTop();
        till = part.GetTop();
        growth = part.GetHeight();
    }
    const int low = LowestBottomIn(*layout, from, till);
    // Asked whether objects may end up below the layout: only OK moves.
    if (low != 0 && growth + low > ShownHeight(parts) && TNError::ConfirmAlert(TNError(kObjectsBelowLayoutAlert)) != 1)
        return false;
    distance = int16_t(-distance);
    return true;
}

void PART_Apply_PartReorder(TNDocWindow& window, int16_t index, double distance)
{
    const auto& layout = window.GetLayout();
    // Expects the sign as PART_ValidReorder leaves it, so a negative distance moves the part down.
    const int d = -int(std::lround(distance));
    if (!layout || d == 0 || !ValidIndex(layout->GetPartList(), index) || !ValidIndex(layout->GetPartList(), index + d))
        return;
    Vireo::LayoutPartList& parts = layout->GetPartList();
    // Copied, along with the positions below, because MovePart changes the list and the objects
    // must be found by their old places.
    const Part part = parts.GetPart(size_t(index));
    const int top = part.GetTop(), bottom = Bottom(part), height = part.GetHeight();
    int bandFrom = 0, bandTo = 0;
    if (d > 0) {
        bandFrom = parts.GetPart(size_t(index) + 1).GetTop();
        bandTo = Bottom(parts.GetPart(size_t(index + d)));
    } else {
        bandFrom = parts.GetPart(size_t(index + d)).GetTop();
        bandTo = parts.GetPart(size_t(index) - 1).GetTop() + parts.GetPart(size_t(index) - 1).GetHeight();
    }
    // The moved part's objects wait above the layout while the others move.
    LAY_OffsetObjects(*layout, top, bottom - 1, -bottom);
    const ReorderPrep prep(parts);
    parts.MovePart(size_t(index), size_t(index + d));
    (void)prep.End(parts);
    LAY_OffsetObjects(*layout, bandFrom, bandTo - 1, d > 0 ? -height : height);
    LAY_OffsetObjects(*layout, -bottom, -1, Bottom(parts.GetPart(size_t(index + d))));
    LayoutViewNeedsUpdate(window, true);
    MarkChanged(window);
}

void Set_PartResize(Vireo::TNLayout& layout, int16_t index, int amount, bool moveObjects)
{
    Vireo::LayoutPartList& parts = layout.GetPartList();
    if (!ValidIndex(parts, index))
        return;
    const Part& part = parts.GetPart(size_t(index));
    // Must run before the height changes, since the objects below are found by the part's old
    // bottom.
    if (moveObjects)
        LAY_OffsetObjects(layout, Bottom(part), kBelowAll, amount);
    SetHeight(parts, index, part.GetHeight() + amount);
}

// Without commit only the height changes: no undo snapshot, no object moves and no limit on the
// amount. With commit the amount is limited first, and the caller gets the limited value back
// through the reference.
void PART_Resize(TNDocWindow& window, Vireo::TNLayout& layout, int16_t index, int& amount, bool commit)
{
    Vireo::LayoutPartList& parts = layout.GetPartList();
    if (!ValidIndex(parts, index))
        return;
    if (!commit) {
        Set_PartResize(layout, index, amount, false);
        return;
    }
    const Part& part = parts.GetPart(size_t(index));
    if (amount < 0) {
        // At least one unit of height remains: height 40 with an amount of -60 is cut to -39.
        if (-amount >= part.GetHeight())
            amount = -(part.GetHeight() - 1);
        // Shrinking the last part stops at the lowest object. With top 100, height 80 and an
        // object ending at 150, an amount of -50 becomes -30, which puts the bottom at 150.
        if (index == PART_GetLastIndex(layout)) {
            const int low = PART_GetLowBound(window, Bottom(part));
            if (low != 0 && low > part.GetTop())
                amount = -std::min(part.GetHeight() - (low - part.GetTop()), -amount);
        }
    } else {
        const int16_t last = PART_GetLastIndex(layout);
        // Growth pushes everything below downwards, so the room left is measured from the bottom
        // of the last shown part, not of this one.
        amount = std::min(amount, kMaxLayoutHeight - Bottom(parts.GetPart(size_t(last))));
    }
    // The snapshot has to be taken before anything is changed; if it reports a problem, the resize
    // is dropped.
    if (LMU_Command::SnapShotCommand(window, Vireo::kUndoResize, Vireo::kSnapshotPlain, true, true))
        return;
    ApplyMoveOpAt(window, index, kPartActionResize, amount);
    Vireo::CoordRect rect;
    Set_PartSizeInfo(window, index, rect);
}

void ApplyMoveOp(TNDocWindow& window, TPartAction action, int amount)
{
    ApplyMoveOpAt(window, window.GetSelectedPartIndex(), action, amount);
}

// Nothing is toggled if the layout cannot be opened.
void PART_ToggleLabel(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout || window.OpenLayout(true, false))
        return;
    layout->SetLayoutFlags(layout->GetEffectiveLayoutFlags() ^ Vireo::TNLayout::kPartLabelColumn, false);
    window.LayoutEdited();
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->GetPartManager().ForgetLabelRects();
    if (DocViewController* doc = window.GetDocViewController()) {
        doc->WindowViewChangeNotification();
        doc->LayoutViewNeedsUpdate(true);
    }
}

// Reports the part's rectangle as the sizing position and returns it in rect, which stays
// untouched for an invalid index. The rectangle starts one unit above the part: top 100 gives 99.
void Set_PartSizeInfo(TNDocWindow& window, int16_t index, Vireo::CoordRect& rect)
{
    const Vireo::LayoutPartList* parts = Parts(window);
    if (!parts || !ValidIndex(*parts, index))
        return;
    const Part& part = parts->GetPart(size_t(index));
    Vireo::CoordRect margins;
    window.GetPaperMargins(margins);
    rect = { 0, double(part.GetTop()) - 1, window.GetPageGeometry().adjustedPaper.width - margins.width,
        double(part.GetHeight()) };
    // For a part at the very top, the overhang is cut off the height as well: top 0 and height 40
    // give first -1 and 40, then 0 and 39.
    if (rect.top < 0) {
        rect.height += rect.top;
        rect.top = 0;
    }
    window.GetSelectionPropMgr().SetSizingPosition(rect, false);
}

// A selected part takes precedence. Without one, the sizing position is either cleared or taken
// from the selected objects; if their bounds are empty, the present one stays.
void PART_ResetSizeInfo(TNDocWindow& window, bool clearWhenNoPart, bool revealLabel)
{
    const int16_t selected = window.GetSelectedPartIndex();
    if (selected < 0) {
        if (clearWhenNoPart) {
            window.GetSelectionPropMgr().SetSizingPosition({}, false);
            return;
        }
        Vireo::CoordRect bounds;
        LAY_GetSelection(window, bounds, true, false, true);
        if (bounds.width > 0 && bounds.height > 0)
            window.GetSelectionPropMgr().SetSizingPosition(bounds, false);
        return;
    }
    Vireo::CoordRect rect;
    Set_PartSizeInfo(window, selected, rect);
    (void)revealLabel;
}

int16_t PART_NewPartHeight(TNDocWindow& window, Part::PartType type)
{
    // A body holds a row of fields with room around it; other parts start
    // at the least a label needs.
    constexpr int kBodyMargin = 24, kMinPartHeight = 24;
    // With a minimum field height of 20 this gives 2 * 20 + 24 = 64; with 5 it would be 34, so the
    // floor of 40 applies.
    if (type == Part::kBody)
        return int16_t(std::max(40, 2 * window.GetFileUser().GetMinFieldHeight() + kBodyMargin));
    return int16_t(kMinPartHeight);
}

bool PART_OptionDialog(TNDocWindow& window, TPartMode mode, Part& part, int16_t index)
{
    return PartManager::ShowPartOptionDialog(window, mode, part, index, false);
}

bool PART_Set_ChangePart(TNDocWindow& window, int16_t index)
{
    Vireo::LayoutPartList* parts = Parts(window);
    if (!parts || !ValidIndex(*parts, index))
        return false;
    Part part = parts->GetPart(size_t(index));
    if (!PartManager::ShowPartOptionDialog(window, kPartModeEdit, part, index, false))
        return false;
    if (window.IsLayoutOpen())
        window.LayoutEdited();
    LayoutViewNeedsUpdate(window, true);
    return true;
}

// Lets the user choose the part in the dialog, adds it and moves the objects from its top
// downwards by its height. Returns false, with no objects moved, if there is no layout, the dialog
// is turned down or the list refuses the part.
bool PART_InsertNewPart(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    Part part(Part::kNoType, 40);
    if (!PartManager::ShowPartOptionDialog(window, kPartModeNew, part, 0, false))
        return false;
    // The 40 given above is only a starting height; the real one depends on the type chosen in the
    // dialog.
    part.SetHeight(PART_NewPartHeight(window, part.GetType()));
    Vireo::LayoutPartList& parts = layout->GetPartList();
    const Vireo::LayoutPartList before = parts;
    if (parts.AddPart(part))
        return false;
    // The added part is the one the list did not have.
    size_t at = 0;
    // AddPart chooses the place, so it is found by comparing with the old list: A, C becoming A,
    // B, C first differs at 1. A part added at the end is found because the loop stops at the old
    // count.
    while (at < before.Count() && parts.GetPart(at) == before.GetPart(at))
        ++at;
    window.SetChangeMask(window.GetChangeMask() | kPartsChangedMask);
    LAY_OffsetObjects(*layout, parts.GetPart(at).GetTop(), kBelowAll, part.GetHeight());
    LayoutViewNeedsUpdate(window, true);
    return true;
}
