#include "layoutmode/PropTimeFormatter.h"

const PropTimeFormatter& PropTimeFormatter::GetFormatter()
{
    static const PropTimeFormatter* formatter = new PropTimeFormatter;
    return *formatter;
}

bool PropTimeFormatter::ApplyFormatImpl(const Prop&, Vireo::LayoutObject&) const { return false; }

bool PropTimeFormatter::ApplyFormatImpl(const Prop&, TSelectionAttrs&) const { return false; }
