/*
 * Selects and deselects layout objects, measures the selection, and turns it into a work list or a
 * set of objects to delete. The shared state is in the layout's object store: the selected flag is
 * the input, and the volatile work-list flag is derived from it and rebuilt on each
 * LAY_BuildWorkList call. Building the list hands tab and slide controls to a recursive step, so
 * that panels and their contents can be taken as a unit. Objects met outside that step are judged
 * by their own flags and kind alone.
 */
#include "layoutmode/LayoutSelection.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"
#include "LayoutPartVisitor.h"
#include "SelectionLayoutObjectVisitor.h"
#include "layoutmode/WorkListLayoutObjectVisitor.h"

#include "Trellis/FlagLayoutObjectVisitor.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <vector>

namespace {

using Kind = Vireo::LayoutObject::Kind;

bool IsLocked(const Vireo::LayoutObject& object) { return object.HasFlag(Vireo::LayoutObject::kLocked); }

bool IsSelected(const Vireo::LayoutObject& object) { return object.HasFlag(Vireo::LayoutObject::kSelected); }

void Mark(Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& object)
{
    store.SetVolatileFlag(object.GetKey(), WorkListLayoutObjectVisitor::kInWorkList, true);
}

// Selecting and deleting go through here and so need a layout that is also open in the window; the
// two functions that measure the selection only need the layout to exist.
Vireo::LayoutObjectStore* OpenStore(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    return layout && window.IsLayoutOpen() ? &layout->GetObjectStore() : nullptr;
}

}

bool LAY_IsPanel(const Vireo::LayoutObject& object)
{
    return object.GetKind() == Kind::kTabPanel || object.GetKind() == Kind::kSlidePanel;
}

bool LAY_IsPanelContainer(const Vireo::LayoutObject& object)
{
    return object.GetKind() == Kind::kTabControl || object.GetKind() == Kind::kSlideControl;
}

void LAY_SelectAllObjects(TNDocWindow& window, bool select, uint32_t kindMask, const Vireo::LayoutObject* except)
{
    Vireo::LayoutObjectStore* store = OpenStore(window);
    if (!store)
        return;
    SelectionLayoutObjectVisitor shown(*store, except);
    // Only selecting is filtered by the visitor. Deselecting walks all objects, so that one the
    // visitor would leave out doesn't stay selected for that reason.
    const Vireo::LayoutObjectList all = select ? store->GetObjects(shown) : store->GetAllObjects();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Vireo::LayoutObject& object = **it;
        // The unfiltered list used for deselecting still contains except, hence the test here.
        // Objects already in the wanted state are passed over without a flag write.
        if (&object == except || IsSelected(object) == select)
            continue;
        // A zero mask lets every kind through. Otherwise bit n stands for kind n, so 1u << 3 | 1u
        // << 5 = 40 lets through kinds 3 and 5.
        if (kindMask && !(kindMask & (1u << object.GetKind())))
            continue;
        const uint32_t flags = object.GetFlags();
        store->SetFlags(object.GetKey(), select ? flags | Vireo::LayoutObject::kSelected
                                                : flags & ~uint32_t(Vireo::LayoutObject::kSelected));
    }
}

void LAY_GetSelection(TNDocWindow& window, Vireo::CoordRect& rect, bool anyLock, bool locked, bool includePopovers)
{
    rect = {};
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    size_t n = store.GetSelectedCount();
    if (n == 0)
        return;
    Vireo::FlagLayoutObjectVisitor visitor;
    visitor.SetFlag(Vireo::LayoutObject::kSelected, true);
    // With anyLock the lock flag stays out of the filter; otherwise only objects whose lock state
    // equals locked are measured.
    if (!anyLock)
        visitor.SetFlag(Vireo::LayoutObject::kLocked, locked);
    bool any = false;
    double top = 0, left = 0, bottom = 0, right = 0;
    for (const Vireo::LayoutObject* object : store.GetObjects(visitor)) {
        if (n-- == 0)
            break;
        if (!includePopovers && (object->GetKind() == Kind::kPopover || object->GetOwningPopover()))
            continue;
        // Lines have no area and still count.
        const Vireo::CoordRect b = object->GetGlobalBounds();
        // The first object seeds all four edges, so the zeros they start with never enter the
        // union. Objects spanning 10 to 30 and 20 to 50 across give left 10 and right 50, hence a
        // width of 40.
        top = any ? std::min(top, b.top) : b.top;
        left = any ? std::min(left, b.left) : b.left;
        bottom = any ? std::max(bottom, b.Bottom()) : b.Bottom();
        right = any ? std::max(right, b.Right()) : b.Right();
        any = true;
    }
    if (any)
        rect = { left, top, right - left, bottom - top };
}

bool LAY_GetCurrentSelection(TNDocWindow& window, Vireo::LayoutObject*& object, Vireo::CoordPoint& point)
{
    object = nullptr;
    point = {};
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetObjectStore().GetSelectedCount() < 1)
        return false;
    Vireo::FlagLayoutObjectVisitor visitor;
    visitor.SetFlag(Vireo::LayoutObject::kSelected, true);
    const Vireo::LayoutObjectList selected = layout->GetObjectStore().GetObjects(visitor);
    if (!selected.empty()) {
        object = selected.back();
        const Vireo::CoordRect b = object->GetGlobalBounds();
        // Edges are cut to whole numbers before the middle is taken, and min and max put them in
        // order if a width or height is negative. Left 10.6 and right 21.9 become 10 and 21, which
        // gives 10 + 11 / 2 = 15.
        const int x0 = int(b.left), x1 = int(b.Right()), y0 = int(b.top), y1 = int(b.Bottom());
        const int l = std::min(x0, x1), r = std::max(x0, x1);
        const int t = std::min(y0, y1), bo = std::max(y0, y1);
        point = { double(l + (r - l) / 2), double(t + (bo - t) / 2) };
    }
    return true;
}

uint16_t LAY_BuildWorkList(Vireo::LayoutObjectStore& store, bool includeLocked, bool wholePanels,
    bool skipPanelContainers, bool includePopovers)
{
    // Marks from an earlier call have to go first, because the steps below only ever set the flag.
    store.SetVolatileFlagAllObjects(WorkListLayoutObjectVisitor::kInWorkList, false);
    for (const Vireo::LayoutObject* object : store.GetAllObjects()) {
        if (LAY_IsPanelContainer(*object)) {
            // A control nested in another's panel may be met here as well as in the recursion,
            // this time with inherited false. That can only add marks, never take one away.
            AddPanelContainerToWorkList(store, *object, includeLocked, wholePanels, skipPanelContainers, false);
            continue;
        }
        if (IsSelected(*object) && (includeLocked || !IsLocked(*object))
            && (includePopovers || object->GetKind() != Kind::kPopover))
            Mark(store, *object);
    }
    WorkListLayoutObjectVisitor marked(store);
    // The count is capped at 65535 instead of wrapping round.
    return uint16_t(std::min<size_t>(store.GetObjects(marked).size(), UINT16_MAX));
}

void AddPanelContainerToWorkList(Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& container,
    bool includeLocked, bool wholePanels, bool skip, bool inherited)
{
    bool any = false;
    for (Vireo::LayoutObject::Key panel : store.GetChildren(container.GetKey()))
        if (IsSelected(*store.GetObject(panel))) {
            any = true;
            break;
        }
    // Contents are taken whole only when wholePanels is set, and then because a direct panel is
    // selected or an enclosing control was itself taken.
    const bool take = wholePanels && (inherited || any);
    const auto markPanelOrContainer = [&](const Vireo::LayoutObject& object) {
        // One selected panel is enough to mark the control and all of its panels, not just the
        // selected one. The control's own selected flag isn't consulted.
        if ((any || take) && !skip && (includeLocked || !IsLocked(object)))
            Mark(store, object);
    };
    markPanelOrContainer(container);
    for (const Vireo::LayoutObject* object : GetPreorderListSkippingPanelContainerContents(container)) {
        if (LAY_IsPanelContainer(*object))
            AddPanelContainerToWorkList(store, *object, includeLocked, wholePanels, skip, take);
        else if (LAY_IsPanel(*object))
            markPanelOrContainer(*object);
        else if ((take || IsSelected(*object)) && (includeLocked || !IsLocked(*object)))
            Mark(store, *object);
    }
}

Vireo::LayoutObjectList GetPreorderListSkippingPanelContainerContents(const Vireo::LayoutObject& container)
{
    Vireo::LayoutObjectList list;
    SkipPanelContainerContentsPushToList(container, list);
    return list;
}

void SkipPanelContainerContentsPushToList(const Vireo::LayoutObject& container, Vireo::LayoutObjectList& list)
{
    const Vireo::LayoutObjectStore* store = container.GetStore();
    if (!store)
        return;
    for (Vireo::LayoutObject::Key key : store->GetChildren(container.GetKey())) {
        Vireo::LayoutObject* child = store->GetObject(key);
        list.push_back(child);
        // A nested control is listed but not entered; the caller recurses into it, so that its own
        // panels decide what is marked there.
        if (!LAY_IsPanelContainer(*child))
            SkipPanelContainerContentsPushToList(*child, list);
    }
}

void LAY_DeleteObjects(TNDocWindow& window, int16_t part)
{
    if (Vireo::LayoutObjectStore* store = OpenStore(window)) {
        LayoutPartVisitor visitor(part, window.GetLayout()->GetPartList());
        // Keys are gathered before anything is deleted, so the deletion doesn't run while this
        // list is being walked.
        std::vector<Vireo::LayoutObject::Key> keys;
        for (const Vireo::LayoutObject* object : store->GetOutermostObjects(visitor))
            keys.push_back(object->GetKey());
        LayoutCommands::DeleteObjectsInList(keys, window, true);
    }
    if (const auto& layout = window.GetLayout())
        layout->GetObjectStore().PurgeDeleted(true);
}
