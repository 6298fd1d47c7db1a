#include "layoutmode/PropTextFormatter.h"

#include "layoutmode/Prop.h"

#include "Trellis/LayoutObject.h"

const PropTextFormatter& PropTextFormatter::GetFormatter()
{
    static const PropTextFormatter* formatter = new PropTextFormatter;
    return *formatter;
}

bool PropTextFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow*) const
{
    if (prop.GetName() != PropBase::kTextColor)
        return false;
    object.GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextColor,
        prop.GetValueColor());
    return true;
}
