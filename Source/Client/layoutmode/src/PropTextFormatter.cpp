#include "layoutmode/PropTextFormatter.h"

#include "layoutmode/Prop.h"

#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"

namespace {

bool IsContainerField(const Vireo::LayoutObject& object, const TNDocWindow* window)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    Vireo::DBFieldDefinition definition;
    return field && window && FieldLayoutObjectBehavior::GetFieldDefinition(*window, *field, definition)
        && definition.dataType == Vireo::DBDataType::kContainer;
}

}

const PropTextFormatter& PropTextFormatter::GetFormatter()
{
    static const PropTextFormatter* formatter = new PropTextFormatter;
    return *formatter;
}

bool PropTextFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const
{
    using S = Vireo::TNStyle;
    if (prop.GetName() == PropBase::kTextColor) {
        object.GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextColor, prop.GetValueColor());
        return true;
    }
    if (prop.GetName() == PropBase::kTextVertAlign) {
        // A container places its picture by its graphic format instead.
        if (!HasVerticalText(object) || IsContainerField(object, window))
            return false;
        object.GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, int(prop.GetValueUInt()));
        return true;
    }
    return false;
}

bool PropTextFormatter::HasVerticalText(const Vireo::LayoutObject& object)
{
    using LO = Vireo::LayoutObject;
    return object.GetKind() == LO::kField || object.GetKind() == LO::kText || object.GetKind() == LO::kButton;
}
