/*
 * Writes anchor properties into an object's flag word and keeps a panel container and its panels
 * on the same anchors. A panel is redirected to its container, which passes the value to its
 * children and then takes it itself. The set of formatted objects, emptied by ResetData, stops a
 * second panel of that container from repeating the work.
 */
#include "layoutmode/PropAnchorFormatter.h"

#include "layoutmode/LayoutSelection.h"
#include "layoutmode/Prop.h"

#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

namespace {

using LO = Vireo::LayoutObject;

}

bool PropAnchorFormatter::ApplyAnchor(const Prop& prop, LO& object)
{
    static constexpr FlagKey kAnchors[] = { { PropBase::kAnchorTop, LO::kAnchorTop, false },
        { PropBase::kAnchorLeft, LO::kAnchorLeft, false }, { PropBase::kAnchorBottom, LO::kAnchorBottom, false },
        { PropBase::kAnchorRight, LO::kAnchorRight, false } };
    uint32_t flags = object.GetFlags();
    if (!ApplyFlagKey(prop, kAnchors, flags))
        return false;
    object.SetFlags(flags);
    return true;
}

const PropAnchorFormatter& PropAnchorFormatter::GetFormatter()
{
    static const PropAnchorFormatter* formatter = new PropAnchorFormatter;
    return *formatter;
}

// Narrower than the base test: a segment of a segmented bar is refused even when unlocked.
bool PropAnchorFormatter::CanApplyFormat(const Prop&, const LO& object) const
{
    return !object.HasFlag(LO::kLocked) && !IsSegment(object);
}

bool PropAnchorFormatter::ApplyFormatImpl(const Prop& prop, LO& object) const
{
    LO* container = nullptr;
    if (LAY_IsPanel(object))
        container = object.GetContainerObject();
    else if (LAY_IsPanelContainer(object))
        container = &object;
    if (!container)
        return ApplyAnchor(prop, object);
    if (mFormattedObjects.count(container))
        return true;
    if (const Vireo::LayoutObjectStore* store = container->GetStore()) {
        for (LO::Key key : store->GetChildren(container->GetKey())) {
            LO* panel = store->GetObject(key);
            ApplyAnchor(prop, *panel);
            mFormattedObjects.insert(panel);
        }
    }
    // The container is entered too, because the early return above looks for it and not for the
    // panel passed in.
    mFormattedObjects.insert(container);
    return ApplyAnchor(prop, *container);
}
