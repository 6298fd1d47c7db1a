#include "layoutmode/PropTextFormatter.h"

#include "layoutmode/LAY.h"
#include "layoutmode/Prop.h"
#include "layoutmode/SelectionViewManager.h"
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

#include <algorithm>

namespace {

bool IsContainerField(const Vireo::LayoutObject& object, const TNDocWindow* window)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    Vireo::DBFieldDefinition definition;
    return field && window && FieldLayoutObjectBehavior::GetFieldDefinition(*window, *field, definition)
        && definition.dataType == Vireo::DBDataType::kContainer;
}

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

bool IsButton(const LO& object) { return object.GetKind() == LO::kButton || object.GetKind() == LO::kPopoverButton; }

// The state the inspector shows the object in.
S::State StateOf(const LO& object, const TNDocWindow* window)
{
    const SelectionViewManager* manager = window ? window->GetSelectionViewManager() : nullptr;
    return manager ? manager->GetState(&object) : S::kNormal;
}

// The font (a number of the file's fonts) or the size of the object's text
// in the state; a size of 0 leaves the state the size its style gives.
// False when the value names no font.
bool SetFontOrSize(const Prop& prop, LO& object, const TNDocWindow& window, S::State state)
{
    Vireo::ObjectStyle& style = object.GetStyle();
    if (prop.GetName() == PropBase::kTextSize) {
        const int16_t size = prop.GetValueShort();
        if (size > 0)
            style.local.Set(S::kSelf, state, S::kFontSize, S::Length { float(size), S::Length::kPoints });
        else
            style.local.Clear(S::kSelf, state, S::kFontSize);
        return true;
    }
    const Vireo::unistring family = Vireo::DBFontMapper(window.GetFileUser().GetFile()).GetFontName(prop.GetValueShort());
    if (family.empty())
        return false;
    style.local.Set(S::kSelf, state, S::kFontFamily, family.ToUTF8());
    return true;
}

// A button grows to hold its label with its padding and icon; it never
// shrinks, as its size is the designer's.
void GrowButtonToLabel(Vireo::TNLayout& layout, LO& object)
{
    const Vireo::CoordRect needed = TextObjectUpdater(layout, object).CalcBoundsOnly(true, false, true);
    Vireo::XRect bounds = object.GetBounds();
    bounds.right = int16_t(std::max<double>(bounds.right, std::min(bounds.left + needed.width, double(INT16_MAX))));
    bounds.bottom = int16_t(std::max<double>(bounds.bottom, std::min(bounds.top + needed.height, double(INT16_MAX))));
    if (bounds != object.GetBounds())
        layout.GetObjectStore().SetBounds(object.GetKey(), bounds);
}

// Fits the object to its text in the new font or size, which only the
// normal state's text decides: a text object takes the size its text
// needs, a field at its smallest size keeps to the smallest size of the
// new font, a button grows to its label.
bool ApplyFontOrSize(const Prop& prop, LO& object, const TNDocWindow& window, S::State state)
{
    const auto& layout = window.GetLayout();
    const uint8_t kind = object.GetKind();
    if (!layout
        || (kind != LO::kField && kind != LO::kText && !IsButton(object) && kind != LO::kTabPanel && kind != LO::kPopover))
        return false;
    // A panel without its tab control has no tab to show the font.
    if (kind == LO::kTabPanel && prop.GetName() == PropBase::kTextFont && !object.GetContainerObject())
        return false;
    auto* field = kind == LO::kField ? dynamic_cast<Vireo::FieldLayoutObject*>(&object) : nullptr;
    Vireo::CoordSize minimum;
    if (field)
        GetMinFieldSize(window, field->GetStyle(), field->GetRepetitionCount(), field->GetRotation(), minimum, field);
    if (!SetFontOrSize(prop, object, window, state))
        return false;
    // The chosen tab's size is the tabs' size.
    if (kind == LO::kTabPanel && state == S::kChecked && prop.GetName() == PropBase::kTextSize)
        SetFontOrSize(prop, object, window, S::kNormal);
    layout->GetObjectStore().MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    if (state != S::kNormal)
        return true;
    if (field) {
        LAY_RecalcFieldBounds(window, *field, minimum);
    } else if (kind == LO::kText) {
        TextObjectUpdater updater(*layout, object);
        updater.RecalcBounds(true, false, false);
        updater.SaveTextData();
    } else if (IsButton(object)) {
        GrowButtonToLabel(*layout, object);
    }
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
    // The first panel of a tab control formatted in a pass stands for them all.
    if (object.GetKind() == LO::kTabPanel)
        if (LO* control = object.GetContainerObject()) {
            if (mFormattedObjects.count(control))
                return false;
            mFormattedObjects.insert(control);
            if (const Vireo::LayoutObjectStore* store = control->GetStore())
                for (LO::Key key : store->GetChildren(control->GetKey()))
                    mFormattedObjects.insert(store->GetObject(key));
        }
    return ApplyFormatImplWithState(prop, object, window, StateOf(object, window));
}

bool PropTextFormatter::ApplyFormatImplWithState(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window,
    Vireo::TNStyle::State state) const
{
    if (prop.GetName() == PropBase::kTextColor) {
        object.GetStyle().local.Set(S::kSelf, state, S::kTextColor, prop.GetValueColor());
        return true;
    }
    if (prop.GetName() == PropBase::kTextFont || prop.GetName() == PropBase::kTextSize) {
        if (!window || !ApplyFontOrSize(prop, object, *window, state))
            return false;
        const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
        // Check boxes and radio buttons are laid out anew at another size.
        if (field && prop.GetName() == PropBase::kTextSize
            && (field->GetDisplayType() == Vireo::FieldLayoutObject::kCheckBoxSet
                || field->GetDisplayType() == Vireo::FieldLayoutObject::kRadioButtonSet))
            mNeedsLayoutViewUpdate = true;
        return true;
    }
    if (prop.GetName() == PropBase::kTextVertAlign) {
        // A container places its picture by its graphic format instead.
        if (!HasVerticalText(object) || IsContainerField(object, window))
            return false;
        object.GetStyle().local.SetTextVerticalAlign(S::kSelf, state, int(prop.GetValueUInt()));
        return true;
    }
    return false;
}

bool PropTextFormatter::HasVerticalText(const Vireo::LayoutObject& object)
{
    using LO = Vireo::LayoutObject;
    return object.GetKind() == LO::kField || object.GetKind() == LO::kText || object.GetKind() == LO::kButton;
}
