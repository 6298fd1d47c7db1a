#include "layoutmode/PropParagraphFormatter.h"

#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/Prop.h"
#include "docwindow/TNDocWindow.h"

#include "Plinth/ParagraphStyle.h"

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

bool PropParagraphFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow*) const
{
    using P = Vireo::ParagraphStyle;
    if (prop.GetName() != PropBase::kPgfAlignment || object.GetKind() != Vireo::LayoutObject::kText)
        return false;
    const int32_t j = prop.GetValueInt();
    if (j < P::kLeft || j > P::kFull)
        return false;
    P style;
    style.justification = P::Justification(j);
    style.mask = P::kMaskAlignment;
    LMU_ParagraphFormatCommand::ApplyToTextObject(object, style);
    return true;
}

void PropParagraphFormatter::SetValidation(Prop& prop, const TNDocWindow& window)
{
    const int16_t units = window.GetRulerUnits();
    prop.SetMinValue(0);
    prop.SetMaxValue(units == 0 ? 444 : units == 1 ? 1124 : 32000);
}
