#include "layoutmode/PropTextFormatter.h"

#include "layoutmode/LAY.h"
#include "layoutmode/Prop.h"
#include "layoutmode/TextObjectUpdater.h"

#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "docwindow/MinFieldSize.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

namespace {

bool IsContainerField(const Vireo::LayoutObject& object, const TNDocWindow* window)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    Vireo::DBFieldDefinition definition;
    return field && window && FieldLayoutObjectBehavior::GetFieldDefinition(*window, *field, definition)
        && definition.dataType == Vireo::DBDataType::kContainer;
}

// The font (a number of the file's fonts) or the size of the object's text;
// a size of 0 leaves the object the size its style gives. False when the
// value names no font.
bool SetFontOrSize(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow& window)
{
    using S = Vireo::TNStyle;
    Vireo::ObjectStyle& style = object.GetStyle();
    if (prop.GetName() == PropBase::kTextSize) {
        const int16_t size = prop.GetValueShort();
        if (size > 0)
            style.local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { float(size), S::Length::kPoints });
        else
            style.local.Clear(S::kSelf, S::kNormal, S::kFontSize);
        return true;
    }
    const Vireo::unistring family = Vireo::DBFontMapper(window.GetFileUser().GetFile()).GetFontName(prop.GetValueShort());
    if (family.empty())
        return false;
    style.local.Set(S::kSelf, S::kNormal, S::kFontFamily, family.ToUTF8());
    return true;
}

// A text object takes the size its text needs in the new font; a field at
// its smallest size keeps to the smallest size of the new font.
bool ApplyFontOrSize(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow& window)
{
    using LO = Vireo::LayoutObject;
    const auto& layout = window.GetLayout();
    if (!layout || (object.GetKind() != LO::kField && object.GetKind() != LO::kText))
        return false;
    auto* field = object.GetKind() == LO::kField ? dynamic_cast<Vireo::FieldLayoutObject*>(&object) : nullptr;
    Vireo::CoordSize minimum;
    if (field)
        GetMinFieldSize(window, field->GetStyle(), field->GetRepetitionCount(), field->GetRotation(), minimum, field);
    if (!SetFontOrSize(prop, object, window))
        return false;
    layout->GetObjectStore().MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    if (field) {
        LAY_RecalcFieldBounds(window, *field, minimum);
        return true;
    }
    TextObjectUpdater updater(*layout, object);
    updater.RecalcBounds(true, false, false);
    updater.SaveTextData();
    return true;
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
    if (prop.GetName() == PropBase::kTextFont || prop.GetName() == PropBase::kTextSize)
        return window && ApplyFontOrSize(prop, object, *window);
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
