#include "layoutmode/PropObjectFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/SelectionPropMgr.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/LayoutObject.h"

#include <optional>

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

// The id of the list's entry at the index; none outside the list.
std::optional<int32_t> IdAt(const PropGroup& group, const char* list, int32_t index)
{
    const auto& entries = group.GetProp(list)->GetValueUnistringKeyVector();
    if (index < 0 || size_t(index) >= entries.size())
        return std::nullopt;
    return entries[size_t(index)].first;
}

// The component a sub-object is styled in; none where the choice keeps the
// component it had.
std::optional<S::Component> ComponentOfSubObject(int32_t subObject)
{
    switch (subObject) {
    case 14: return S::kPortalRow;
    case 17:
    case 19: return S::kContents;
    case 20: return S::kDot;
    case 36:
    case 37:
    case 41: return S::kIcon;
    case 39: return S::kButtonBarDividers;
    case 4:
    case 35: return std::nullopt;
    default: return subObject >= 0 && subObject <= 41 ? std::optional(S::kSelf) : std::nullopt;
    }
}

// The inspector's choice of state or of sub-object becomes the component
// and state the selection proxy shows, and so the selection's.
bool ApplySelectionChoice(const Prop& prop, const Vireo::LayoutObject& object, const TNDocWindow& window)
{
    const PropGroup& group = window.GetSelectionPropMgr().GetPropGroup();
    PropGroupProxy& proxy = PropGroupProxy::GetSelectionPropsProxy();
    PropProxy* state = proxy.GetProxy(PropBase::kObjectState);
    PropProxy* component = proxy.GetProxy(PropBase::kObjectSubComponent);
    if (!state || !component)
        return false;
    const int32_t index = prop.GetValueInt();
    if (prop.GetName() == PropBase::kObjectStateType) {
        const auto subObject = IdAt(group, PropBase::kObjectSubTypeStrings,
            group.GetProp(PropBase::kObjectSubTypeSelectedIndex)->GetValueInt());
        const auto bits = IdAt(group, PropBase::kStateStrings, index);
        if (!subObject || !bits)
            return false;
        S::Component c;
        S::State st;
        PropFormatter::TranslateComponentAndState(*subObject, *bits, c, st);
        state->SetValueState(st);
        component->SetValueComponent(c);
        return true;
    }
    const auto subObject = IdAt(group, PropBase::kObjectSubTypeStrings, index);
    if (!subObject)
        return false;
    const uint8_t styleType = object.GetStyle().objectType;
    if (const auto c = ComponentOfSubObject(*subObject))
        component->SetValueComponent(*c);
    // Tabs, dots and segments are chosen in their active look, as are the
    // boxes of check box and radio button sets.
    const bool checkIcon = *subObject == 36 && (styleType == S::kFieldCheckboxSet || styleType == S::kFieldRadioButtonSet);
    const bool active = *subObject == 15 || *subObject == 20 || *subObject == 40 || checkIcon;
    state->SetValueState(active ? S::kChecked : S::kNormal);
    return true;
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

bool PropObjectFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const
{
    const std::string& name = prop.GetName();
    if (name == PropBase::kObjectStateType || name == PropBase::kObjectSubTypeSelectedIndex)
        return window && object.GetKind() != Vireo::LayoutObject::kSlidePanel && ApplySelectionChoice(prop, object, *window);
    bool segments = false;
    if (name != PropBase::kObjectName && name != PropBase::kObjectTooltip && name != PropBase::kHideCondition)
        ApplyUnselectedSegment(prop, object, window, true, segments);
    return ApplyOwn(prop, object) || segments;
}

bool PropObjectFormatter::ApplyOwn(const Prop& prop, Vireo::LayoutObject& object) const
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
