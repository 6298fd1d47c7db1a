/*
 * Duplicates the selected layout objects in place. The visitor picks the outermost sources, and
 * CopyTree then clones each with its children and popover, writing source-to-copy keys into one
 * map that the whole run shares. That map stops an object from being copied twice, lets field
 * labels be pointed at their copies, and tells a failed run what to remove. Sources are deselected
 * as they are copied, and the copies become the selection once all of them exist.
 */
#include "LAY_DuplicateSelection.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_SpecifyField.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutObjectUniqueName.h"
#include "Trellis/TNLayout.h"

#include <cmath>
#include <set>

namespace {

using LO = Vireo::LayoutObject;
using Key = LO::Key;

// The farthest a layout reaches in either direction.
constexpr int kLayoutLimit = 32000;

bool Offset(Vireo::XRect& r, int dx, int dy)
{
    // The sums are made in int so that they cannot wrap at 16 bits before the check: a right edge
    // of 31990 moved by 20 gives 32010 and is refused. On refusal r keeps its old value.
    const int top = r.top + dy, left = r.left + dx, bottom = r.bottom + dy, right = r.right + dx;
    for (int v : { top, left, bottom, right })
        if (v < -kLayoutLimit || v > kLayoutLimit)
            return false;
    r = { int16_t(top), int16_t(left), int16_t(bottom), int16_t(right) };
    return true;
}

// Copies source and everything inside it into container, moved by the
// offset, each copy under a name of its own and not selected.
Key CopyTree(Vireo::LayoutObjectStore& store, Key source, Key container, int dx, int dy, LayoutKeyMap& copies,
    Vireo::LayoutObjectUniqueName& names)
{
    const LO* original = store.GetObject(source);
    if (!original)
        return LO::kNoObjectKey;
    Vireo::XRect bounds = original->GetBounds();
    // The range is tested before the clone is made, so an object that would land outside adds
    // nothing itself. Copies made earlier in the run stay in copies for the caller to remove.
    if (!Offset(bounds, dx, dy))
        return LO::kNoObjectKey;
    Key copy = LO::kNoObjectKey;
    if (store.CloneObject(source, container, names.MakeName(original->GetName(), true, true), &copy))
        return LO::kNoObjectKey;
    // Recorded before the children are visited, so that a failure further down still leaves this
    // copy findable for removal.
    copies.emplace(source, copy);
    store.SetBounds(copy, bounds);
    store.SetFlags(copy, store.GetObject(copy)->GetFlags() & ~uint32_t(LO::kSelected));
    for (Key child : store.GetChildren(source))
        if (!copies.count(child) && !CopyTree(store, child, copy, dx, dy, copies, names))
            return LO::kNoObjectKey;
    // A popover button's popover goes with it.
    auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(store.GetObject(copy));
    // The popover is copied into its own container, not into the button's copy. Two buttons
    // sharing a popover end up sharing its one copy, because the second finds it in copies.
    const LO* popover = button ? store.GetObject(button->GetPopoverKey()) : nullptr;
    if (!popover)
        return copy;
    if (!copies.count(popover->GetKey())
        && !CopyTree(store, popover->GetKey(), popover->GetContainer(), dx, dy, copies, names))
        return LO::kNoObjectKey;
    button->SetPopoverKey(copies.at(popover->GetKey()));
    return copy;
}

// A source stays behind unselected, and so does everything inside it.
void Deselect(Vireo::LayoutObjectStore& store, Key key)
{
    // The walk goes on into the children even when the object itself is not selected.
    const LO* object = store.GetObject(key);
    if (!object)
        return;
    if (object->HasFlag(LO::kSelected))
        store.SetFlags(key, object->GetFlags() & ~uint32_t(LO::kSelected));
    for (Key child : store.GetChildren(key))
        Deselect(store, child);
}

}

bool DuplicateLayoutObjectVisitor::ShouldIncludeObject(const LO& object)
{
    if (object.GetKind() == LO::kPopover)
        return false;
    if (object.HasFlag(LO::kSelected))
        return true;
    if (!LAY_IsPanelContainer(object))
        return false;
    // One selected panel is enough. Selecting the control here writes to the store, so running
    // this visitor can change the selection.
    for (Key panel : m_store.GetChildren(object.GetKey()))
        if (const LO* p = m_store.GetObject(panel); p && p->HasFlag(LO::kSelected)) {
            m_store.SetFlags(object.GetKey(), object.GetFlags() | LO::kSelected);
            return true;
        }
    return false;
}

Key LAY_DuplicateObject(const LO& object, Vireo::LayoutObjectStore& store, LayoutKeyMap& copies,
    Vireo::LayoutObjectUniqueName& names, const Vireo::CoordPoint& offset, Key* field)
{
    // The offset is rounded once for the whole tree, so its parts keep their distances: 7.5
    // becomes 8 for all of them.
    const Key copy = CopyTree(store, object.GetKey(), object.GetContainer(), int(std::lround(offset.x)),
        int(std::lround(offset.y)), copies, names);
    if (!copy)
        return copy;
    // Only the outermost copy is unlocked; objects inside it keep the lock flag they were cloned
    // with.
    store.SetFlags(copy, store.GetObject(copy)->GetFlags() & ~uint32_t(LO::kLocked));
    if (field && object.GetKind() == LO::kField)
        *field = copy;
    return copy;
}

void LAY_SetConstrainedBounds(Vireo::LayoutObjectStore& store, Key key, Vireo::XRect rect)
{
    const LO* object = store.GetObject(key);
    if (!object)
        return;
    if (object->GetKind() != LO::kLine) {
        // A rectangle with left 40 and right 40 gets right 41. A line is exempt because a vertical
        // or horizontal one may have no extent in one direction.
        rect.right = std::max<int16_t>(rect.right, int16_t(rect.left + 1));
        rect.bottom = std::max<int16_t>(rect.bottom, int16_t(rect.top + 1));
    }
    store.SetBounds(key, rect);
}

bool LAY_DuplicateSelection(TNDocWindow& window, const Vireo::CoordPoint* offset)
{
    // A nonzero result from leaving the active object stops the command before anything is
    // touched.
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject(); active && active->ExitNonDataEntry())
        return false;
    SelectionViewManager* selection = window.GetSelectionViewManager();
    const auto& layout = window.GetLayout();
    if (!selection || !layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    DuplicateLayoutObjectVisitor visitor(store);
    const Vireo::LayoutObjectList sources = store.GetOutermostObjects(visitor);
    if (sources.empty()) {
        LayoutCommands::FinishCommand(window);
        return false;
    }
    Vireo::LayoutObjectUniqueName names(store);
    Vireo::CoordRect rect;
    // Measured before any copy exists: the cascading offset and the later update both need the
    // bounds of the sources.
    LAY_GetSelection(window, rect, true, false, true);
    const Vireo::CoordPoint d = offset ? *offset : selection->GetCascadingDuplicateOffset(rect);
    LayoutKeyMap copies;
    std::set<Key> roots;
    Key field = LO::kNoObjectKey;
    for (const LO* source : sources) {
        // This source already went along with an earlier one, for instance inside a copied
        // popover.
        if (copies.count(source->GetKey()))
            continue;
        const Key copy = LAY_DuplicateObject(*source, store, copies, names, d, &field);
        if (!copy) {
            // Nothing of a duplicate that leaves the layout stays.
            for (const auto& [from, to] : copies)
                if (store.GetObject(to))
                    store.RemoveObject(to);
            LayoutCommands::FinishCommand(window);
            return false;
        }
        roots.insert(copy);
        Deselect(store, source->GetKey());
    }
    // Has to wait until the loop is done, since a label and its field may be separate sources and
    // both must be in copies.
    store.AdjustObjectLabelKey(copies);
    selection->UpdateCascadingDuplicateLastSelection(rect);
    selection->SetSelection(roots);
    // A copy that left its portal row or panel goes where it now lies.
    selection->ReparentSelection();
    LayoutCommands::FinishCommand(window);
    // From here the result is that of specifying the field, which happens only when the one source
    // was itself a field, not a container holding one.
    if (sources.size() != 1 || !field)
        return true;
    window.UpdateWindow(true, false);
    return LAY_SpecifyField(window, field, true, 6, true);
}
