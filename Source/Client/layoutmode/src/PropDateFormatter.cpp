#include "layoutmode/PropDateFormatter.h"

const PropDateFormatter& PropDateFormatter::GetFormatter()
{
    static const PropDateFormatter* formatter = new PropDateFormatter;
    return *formatter;
}

bool PropDateFormatter::ApplyFormatImpl(const Prop&, Vireo::LayoutObject&, const TNDocWindow*) const { return false; }

bool PropDateFormatter::ApplyFormatImpl(const Prop&, TSelectionAttrs&, const TNDocWindow*) const { return false; }
