#include "layoutmode/PropParagraphFormatter.h"

#include "layoutmode/Prop.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/LayoutObject.h"

const PropParagraphFormatter& PropParagraphFormatter::GetFormatter()
{
    static const PropParagraphFormatter* formatter = new PropParagraphFormatter;
    return *formatter;
}

bool PropParagraphFormatter::CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const
{
    return PropFormatter::CanApplyFormat(prop, object);
}

bool PropParagraphFormatter::ApplyFormatImpl(const Prop&, Vireo::LayoutObject&, const TNDocWindow*) const
{
    return false;
}

void PropParagraphFormatter::SetValidation(Prop& prop, const TNDocWindow& window)
{
    const int16_t units = window.GetRulerUnits();
    prop.SetMinValue(0);
    prop.SetMaxValue(units == 0 ? 444 : units == 1 ? 1124 : 32000);
}
