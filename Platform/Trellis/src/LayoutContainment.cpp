/*
 * Decides which objects a container may take, and whether an object is out of sight because a
 * panel or popover around it is not the active one. Both answers depend on the object tree, read
 * through the object's store.
 */
#include "Trellis/LayoutContainment.h"

#include "Trellis/LayoutObjectStore.h"

namespace Vireo {

namespace {

bool IsPanelKind(uint8_t kind) { return kind == LayoutObject::kTabPanel || kind == LayoutObject::kSlidePanel; }

bool PortalTakes(const LayoutObject& object)
{
    switch (object.GetKind()) {
    case LayoutObject::kPortal:
    case LayoutObject::kTabControl:
    case LayoutObject::kTabPanel:
    case LayoutObject::kSlideControl:
    case LayoutObject::kSlidePanel:
    case LayoutObject::kPopoverButton:
    case LayoutObject::kPopover:
        return false;
    default:
        break;
    }
    const LayoutObjectStore* store = object.GetStore();
    if (!store)
        return true;
    // The contents count as well: a group holding a tab control at any depth is refused like the
    // tab control itself.
    for (LayoutObject::Key child : store->GetChildren(object.GetKey()))
        if (const LayoutObject* inside = store->GetObject(child); inside && !PortalTakes(*inside))
            return false;
    return true;
}

}

bool ContainerAcceptsObject(const LayoutObject& container, const LayoutObject& object)
{
    if (&container == &object)
        return false;
    switch (container.GetKind()) {
    case LayoutObject::kPortal:
        return PortalTakes(object);
    case LayoutObject::kTabPanel:
    case LayoutObject::kSlidePanel:
    case LayoutObject::kPopover:
        // Panels belong directly to their control, so another container refuses them.
        return !IsPanelKind(object.GetKind()) && object.GetKind() != LayoutObject::kPopover;
    default:
        return false;
    }
}

bool IsHiddenByNonActivePanelOrPopover(const LayoutObject& object)
{
    const LayoutObjectStore* store = object.GetStore();
    if (!store)
        return false;
    // One inactive ancestor at any level is enough. The object itself is not tested, so an
    // inactive panel does not count as hidden by itself.
    for (const LayoutObject* c = object.GetContainerObject(); c; c = c->GetContainerObject()) {
        if (c->GetKind() == LayoutObject::kPopover && store->GetActivePopover() != c->GetKey())
            return true;
        // The active panel is recorded under the key of the control, which is the panel's
        // container.
        if (IsPanelKind(c->GetKind()) && c->GetContainerObject()
            && store->GetActivePanel(c->GetContainer()) != c->GetKey())
            return true;
    }
    return false;
}

}
