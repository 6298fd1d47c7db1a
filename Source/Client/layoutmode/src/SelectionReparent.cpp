// Moving the selection between containers after a move or a drop.
#include "layoutmode/SelectionViewManager.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutSelection.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FlagLayoutObjectVisitor.h"
#include "Trellis/LayoutContainment.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <functional>

namespace {

using Key = Vireo::LayoutObject::Key;
using Kind = Vireo::LayoutObject::Kind;

// Wider than IsDropContainer: groups, tab controls and segmented bars count here although nothing
// can be dropped into them. ReparentSelection needs them in its walk because reaching the object's
// present container, of whichever kind, ends the search.
bool IsContainer(const Vireo::LayoutObject& object)
{
    switch (object.GetKind()) {
    case Kind::kGroup:
    case Kind::kPortal:
    case Kind::kTabControl:
    case Kind::kTabPanel:
    case Kind::kPopover:
    case Kind::kSlideControl:
    case Kind::kSlidePanel:
    case Kind::kSegmentedBar:
        return true;
    default:
        return false;
    }
}

bool IsDropContainer(const Vireo::LayoutObject& object)
{
    return object.GetKind() == Kind::kPortal || object.GetKind() == Kind::kPopover || LAY_IsPanel(object);
}

// The edges of a rectangle in layout units.
struct Area {
    double left, top, right, bottom;
};

Area AreaOf(const Vireo::XRect& b) { return { double(b.left), double(b.top), double(b.right), double(b.bottom) }; }

// Where a container takes objects: one row of a portal, the bounds of a
// panel or popover grown by one unit.
Area ContainmentArea(const Vireo::LayoutObject& container)
{
    // The extra unit on the right and bottom offsets the strict comparison in Inside, so an object
    // flush with those edges still fits. A portal with top 100 and row height 20 gets a lower
    // limit of 121: an object ending at 120 fits, one ending at 121 does not.
    const Vireo::XRect& b = container.GetBounds();
    if (const auto* portal = dynamic_cast<const Vireo::PortalLayoutObject*>(&container))
        return { double(b.left), double(b.top), double(b.right) + 1, double(b.top) + portal->GetRowHeight() + 1 };
    if (container.GetKind() == Kind::kSlidePanel)
        return { double(b.left), double(b.top), double(b.right) + 1, double(b.bottom) + 1 };
    // Here the left and top give way by a unit too: with a container left of 10, an object
    // starting at 9 is still in.
    return { double(b.left) - 1, double(b.top) - 1, double(b.right) + 1, double(b.bottom) + 1 };
}

// Whether the container takes the object where it now lies.
bool Inside(const Vireo::LayoutObject& object, const Vireo::LayoutObject& container)
{
    const Area r = ContainmentArea(container);
    const Area o = AreaOf(object.GetBounds());
    return r.left <= o.left && r.top <= o.top && o.right < r.right && o.bottom < r.bottom
        && Vireo::ContainerAcceptsObject(container, object);
}

// The climb starts at the parent, so an object is not its own descendant; callers test for
// identity separately.
bool IsDescendantOf(const Vireo::LayoutObject& object, const Vireo::LayoutObject& ancestor)
{
    for (const Vireo::LayoutObject* c = object.GetContainerObject(); c; c = c->GetContainerObject())
        if (c == &ancestor)
            return true;
    return false;
}

// Every panel around the object is the one its control shows.
bool OnShownPanels(const Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& object)
{
    // The walk begins with the object itself, so a panel passed in must be the active one of its
    // own control, as must each panel further out.
    for (const Vireo::LayoutObject* c = &object; c; c = c->GetContainerObject())
        if (LAY_IsPanel(*c) && c->GetContainerObject() && store.GetActivePanel(c->GetContainer()) != c->GetKey())
            return false;
    return true;
}

// The object goes into container (none: the layout) in front of what is
// already there.
void Adopt(Vireo::LayoutObjectStore& store, Key key, Key container)
{
    if (store.MoveToContainer(key, container))
        return;
    // Reached only when MoveToContainer returns false. The last child is the front-most, so the
    // object is reordered against it unless it already is that child.
    const std::vector<Key> siblings = store.GetChildren(container);
    if (!siblings.empty() && siblings.back() != key)
        store.Reorder(key, siblings.back(), false);
}

bool OpensPopover(const Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& object, Key popover)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object);
    if (button && object.GetKind() == Kind::kPopoverButton && button->GetPopoverKey() == popover)
        return true;
    // Searches the whole subtree, so a group with the button several levels down counts as well.
    for (Key child : store.GetChildren(object.GetKey()))
        if (const Vireo::LayoutObject* inside = store.GetObject(child); inside && OpensPopover(store, *inside, popover))
            return true;
    return false;
}

}

bool SelectionViewManager::IsPopoverDropAllowed(const Vireo::LayoutObject& object) const
{
    const Vireo::LayoutObjectStore* store = GetStore();
    // With no popover open there is nothing to drop into, so the answer is false.
    if (!store || !store->GetObject(store->GetActivePopover()))
        return false;
    // An object holding the button that opens this popover must stay out, or the button would end
    // up inside the very popover it opens.
    return !OpensPopover(*store, object, store->GetActivePopover());
}

// Works in two passes: objects that no longer fit their drop container first go out to the layout,
// then each visible object is offered the containers from front to back. Returns whether the
// layout view was marked for rebuild.
bool SelectionViewManager::ReparentSelection()
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return false;
    // The selected, unlocked objects; a selected panel moved its control.
    Vireo::FlagLayoutObjectVisitor visitor;
    visitor.SetFlag(Vireo::LayoutObject::kSelected, true);
    visitor.SetFlag(Vireo::LayoutObject::kLocked, false);
    std::vector<Vireo::LayoutObject*> objects;
    for (Vireo::LayoutObject* selected : store->GetObjects(visitor)) {
        Vireo::LayoutObject* control = LAY_IsPanel(*selected) ? selected->GetContainerObject() : nullptr;
        Vireo::LayoutObject* object = control ? control : selected;
        // The visitor saw only the panel's own lock flag, so the control's is tested here. The
        // search for duplicates matters when a control and its panel are both selected: both lead
        // to the control, which must be listed once.
        if (object->GetKind() == Kind::kPopover || object->HasFlag(Vireo::LayoutObject::kLocked)
            || std::find(objects.begin(), objects.end(), object) != objects.end())
            continue;
        objects.push_back(object);
    }
    if (objects.empty())
        return false;
    // One object that may not enter the popover bars it for the whole selection.
    bool popoverDropAllowed = true;
    for (const Vireo::LayoutObject* object : objects)
        popoverDropAllowed = popoverDropAllowed && IsPopoverDropAllowed(*object);

    bool changed = false;
    size_t leftPopover = 0, enteredPopover = 0;
    for (Vireo::LayoutObject* object : objects) {
        const Vireo::LayoutObject* owner = object->GetContainerObject();
        // Objects directly in a group or other non-drop container keep their owner in this pass,
        // wherever they lie.
        if (!owner || !IsDropContainer(*owner))
            continue;
        if (Inside(*object, *owner)) {
            // An object that stays within its popover still counts as a change, so the view is
            // rebuilt.
            changed = changed || owner->GetKind() == Kind::kPopover;
            continue;
        }
        leftPopover += owner->GetKind() == Kind::kPopover ? 1 : 0;
        Adopt(*store, object->GetKey(), Vireo::LayoutObject::kNoObjectKey);
        changed = true;
    }

    // Front-most first: later in the walk lies in front. Popovers come
    // only as the open one, after everything else.
    std::vector<Vireo::LayoutObject*> candidates;
    // A container is listed before its children, so the backward walk below meets nested
    // containers before the ones around them. The list is gathered after the first pass and thus
    // reflects the objects it moved out.
    std::function<void(Key)> collect = [&](Key container) {
        for (Key key : store->GetChildren(container)) {
            Vireo::LayoutObject* object = store->GetObject(key);
            if (object->GetKind() == Kind::kPopover)
                continue;
            candidates.push_back(object);
            collect(key);
        }
    };
    collect(Vireo::LayoutObject::kNoObjectKey);
    Vireo::LayoutObject* popover = store->GetObject(store->GetActivePopover());
    if (popoverDropAllowed && popover) {
        collect(popover->GetKey());
        candidates.push_back(popover);
    }
    for (Vireo::LayoutObject* object : objects) {
        if (Vireo::IsHiddenByNonActivePanelOrPopover(*object))
            continue;
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            Vireo::LayoutObject& c = **it;
            // Putting an object into itself or into something it contains would make a loop in the
            // container chain.
            if (&c == object || !IsContainer(c) || IsDescendantOf(c, *object))
                continue;
            const bool panel = LAY_IsPanel(c);
            // An unlocked selected container is part of what is being moved, so it is no target.
            // Panels are also ruled out when their control is selected.
            if ((c.HasFlag(Vireo::LayoutObject::kSelected) && !c.HasFlag(Vireo::LayoutObject::kLocked))
                || (panel && c.GetContainerObject() && c.GetContainerObject()->HasFlag(Vireo::LayoutObject::kSelected)))
                continue;
            if (!panel && c.GetKind() != Kind::kPortal && c.GetOwningGroup())
                continue;
            if ((panel || c.GetKind() == Kind::kPortal) && !OnShownPanels(*store, c))
                continue;
            // Already in the right place, so the search ends before the bounds are tested.
            // Containers in front of the present one have been tried by then and could have taken
            // the object.
            if (c.GetKey() == object->GetContainer())
                break;
            if (!IsDropContainer(c) || !Inside(*object, c))
                continue;
            enteredPopover += c.GetKind() == Kind::kPopover ? 1 : 0;
            Adopt(*store, object->GetKey(), c.GetKey());
            changed = true;
            break;
        }
    }

    // A selection never mixes a popover's objects with others.
    if (leftPopover != enteredPopover && leftPopover != objects.size() && enteredPopover != objects.size())
        ClearSelection();
    if (changed)
        m_window.MarkLayoutViewForRebuild();
    return changed;
}
