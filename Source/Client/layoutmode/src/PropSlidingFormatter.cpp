/*
 * Applies the sliding and non-printing properties to a layout object by mapping each property to
 * an object flag. Locked objects and segments are refused, and panels pass the change to their
 * container.
 */
#include "layoutmode/PropSlidingFormatter.h"

#include "layoutmode/Prop.h"

#include "Trellis/LayoutObject.h"

namespace {

using LO = Vireo::LayoutObject;

}

const PropSlidingFormatter& PropSlidingFormatter::GetFormatter()
{
    static const PropSlidingFormatter* formatter = new PropSlidingFormatter;
    return *formatter;
}

bool PropSlidingFormatter::CanApplyFormat(const Prop&, const LO& object) const
{
    return !object.HasFlag(LO::kLocked) && !IsSegment(object);
}

bool PropSlidingFormatter::ApplyFormatImpl(const Prop& prop, LO& object, const TNDocWindow* window) const
{
    if (object.GetKind() == LO::kTabPanel || object.GetKind() == LO::kSlidePanel) {
        LO* control = object.GetContainerObject();
        if (!control)
            return false;
        // The control takes the panel's place in the set of formatted objects, because its flags
        // are the ones that change.
        mFormattedObjects.erase(&object);
        mFormattedObjects.insert(control);
        return ApplyFormatImpl(prop, *control, window);
    }
    static constexpr FlagKey kSlides[] = { { PropBase::kSlideLeft, LO::kSlideLeft, false },
        { PropBase::kSlideUp, LO::kSlideUp, false }, { PropBase::kSlideUpCheckAllAbove, LO::kSlideUpDirectlyAbove, true },
        { PropBase::kSlideShrinkEnclosing, LO::kSlideShrinkEnclosing, false },
        { PropBase::kNonPrinting, LO::kNonPrinting, false } };
    uint32_t flags = object.GetFlags();
    // Flags are written back only if the property matched an entry of the table.
    if (!ApplyFlagKey(prop, kSlides, flags))
        return false;
    object.SetFlags(flags);
    return true;
}
