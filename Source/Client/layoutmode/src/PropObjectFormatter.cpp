#include "layoutmode/PropObjectFormatter.h"

#include "layoutmode/Prop.h"

#include "Trellis/LayoutObject.h"

namespace {

using S = Vireo::TNStyle;

// The style values the object formatter writes for the chosen component and state.
bool ApplyStyle(const Prop& prop, Vireo::ObjectStyle& style)
{
    const std::string& name = prop.GetName();
    if (name == PropBase::kFillColor) {
        style.local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, prop.GetValueColor());
        return true;
    }
    if (name == PropBase::kLineColor) {
        style.local.Set(S::kSelf, S::kNormal, S::kBorderColor, prop.GetValueColor());
        return true;
    }
    if (name == PropBase::kGraphicFillGradient) {
        style.local.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, prop.GetValueGradient());
        return true;
    }
    if (name == PropBase::kLineThickness) {
        S::Length width;
        width.value = float(prop.GetValueDouble());
        style.local.Set(S::kSelf, S::kNormal, S::kBorderWidth, width);
        return true;
    }
    return false;
}

}

const PropObjectFormatter& PropObjectFormatter::GetFormatter()
{
    static const PropObjectFormatter* formatter = new PropObjectFormatter;
    return *formatter;
}

bool PropObjectFormatter::CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const
{
    return PropFormatter::CanApplyFormat(prop, object);
}

bool PropObjectFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject*, Vireo::ObjectStyle& style,
    const Vireo::CoordRect&, const TNDocWindow*) const
{
    return ApplyStyle(prop, style);
}

bool PropObjectFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow*) const
{
    const std::string& name = prop.GetName();
    if (name == PropBase::kObjectName) {
        object.SetName(prop.GetValueUnistring());
        return true;
    }
    if (name == PropBase::kObjectTooltip) {
        object.SetTooltip(prop.GetValueUnistring());
        return true;
    }
    if (name == PropBase::kHideCondition) {
        object.SetHideCondition(prop.GetValueUnistring());
        return true;
    }
    return ApplyStyle(prop, object.GetStyle());
}
