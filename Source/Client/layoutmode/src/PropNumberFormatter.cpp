#include "layoutmode/PropNumberFormatter.h"

const PropNumberFormatter& PropNumberFormatter::GetFormatter()
{
    static const PropNumberFormatter* formatter = new PropNumberFormatter;
    return *formatter;
}

bool PropNumberFormatter::ApplyFormatImpl(const Prop&, Vireo::LayoutObject&, const TNDocWindow*) const { return false; }

bool PropNumberFormatter::ApplyFormatImpl(const Prop&, TSelectionAttrs&, const TNDocWindow*) const { return false; }
