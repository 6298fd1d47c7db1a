#include "layoutmode/PropTextFormatter.h"

#include "layoutmode/LAY.h"
#include "layoutmode/Prop.h"
#include "layoutmode/TextObjectUpdater.h"
#include "TextStyleColor.h"

#include "docwindow/MinFieldSize.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

#include <algorithm>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;
using Face = Vireo::BaseCharacterStyle::Face;

constexpr uint16_t kCaseFaces = Face::kUpperCase | Face::kLowerCase;
constexpr uint16_t kScriptFaces = Face::kSuperscript | Face::kSubscript;

constexpr std::pair<const char*, uint16_t> kFaceKeys[] = { { PropBase::kTextStyleBold, Face::kBold },
    { PropBase::kTextStyleItalic, Face::kItalic }, { PropBase::kTextStyleUnderline, Face::kUnderline },
    { PropBase::kTextStyleHighlight, Face::kHighlight }, { PropBase::kTextStyleWordUnderline, Face::kWordUnderline },
    { PropBase::kTextStyleDoubleUnderline, Face::kDoubleUnderline }, { PropBase::kTextStyleCondensed, Face::kCondense },
    { PropBase::kTextStyleExtended, Face::kExtend }, { PropBase::kTextStyleStrikethru, Face::kStrikethrough },
    { PropBase::kTextStyleSmallCaps, Face::kSmallCaps }, { PropBase::kTextStyleUpperCase, Face::kUpperCase },
    { PropBase::kTextStyleLowerCase, Face::kLowerCase }, { PropBase::kTextStyleTitleCase, kCaseFaces },
    { PropBase::kTextStyleSuperscript, Face::kSuperscript }, { PropBase::kTextStyleSubscript, Face::kSubscript } };

// The two case bits and the two script bits each make one choice.
uint16_t FaceGroup(uint16_t bits)
{
    return (bits & kCaseFaces) ? kCaseFaces : (bits & kScriptFaces) ? kScriptFaces : bits;
}

// The faces an object's style keeps: the weight and the slant.
constexpr uint16_t kStyleFaces = Face::kBold | Face::kItalic;

// The weight and slant the object shows its text in, its own or its theme's.
uint16_t StyleFace(const Vireo::TNLayout& layout, const LO& object, S::State state)
{
    const auto effective = [&](S::Property p) {
        return Vireo::StyleObjectType::GetEffective<std::string>(object.GetStyle(), layout.GetTheme(), object.GetKind(),
            S::kSelf, state, p);
    };
    const auto weight = effective(S::kFontWeight), slant = effective(S::kFontStyle);
    return uint16_t((weight && *weight == "bold" ? Face::kBold : 0)
        | (slant && (*slant == "italic" || *slant == "oblique") ? Face::kItalic : 0));
}

bool IsButton(const LO& object) { return object.GetKind() == LO::kButton || object.GetKind() == LO::kPopoverButton; }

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
    if (!layout || !PropTextFormatter::ShowsText(object))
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
    bool segments = false;
    ApplyUnselectedSegment(prop, object, window, false, segments);
    // The first panel of a tab control formatted in a pass stands for them all.
    if (object.GetKind() == LO::kTabPanel)
        if (LO* control = object.GetContainerObject()) {
            if (mFormattedObjects.count(control))
                return segments;
            mFormattedObjects.insert(control);
            if (const Vireo::LayoutObjectStore* store = control->GetStore())
                for (LO::Key key : store->GetChildren(control->GetKey()))
                    mFormattedObjects.insert(store->GetObject(key));
        }
    return ApplyFormatImplWithState(prop, object, window, ShownState(object, window)) || segments;
}

bool PropTextFormatter::ApplyFormatImplWithState(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window,
    Vireo::TNStyle::State state) const
{
    if (object.HasFlag(LO::kLocked))
        return false;
    const std::string& name = prop.GetName();
    if (name == PropBase::kTextColor) {
        object.GetStyle().local.Set(S::kSelf, state, S::kTextColor, prop.GetValueColor());
        return true;
    }
    if (name == PropBase::kTextFont || name == PropBase::kTextSize) {
        if (!window || !ApplyFontOrSize(prop, object, *window, state))
            return false;
        const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
        // Check boxes and radio buttons are laid out anew at another size.
        if (field && name == PropBase::kTextSize
            && (field->GetDisplayType() == Vireo::FieldLayoutObject::kCheckBoxSet
                || field->GetDisplayType() == Vireo::FieldLayoutObject::kRadioButtonSet))
            mNeedsLayoutViewUpdate = true;
        return true;
    }
    if (name == PropBase::kTextVertAlign) {
        // A container places its picture by its graphic format instead.
        if (!HasVerticalText(object) || IsContainerField(object, window))
            return false;
        object.GetStyle().local.SetTextVerticalAlign(S::kSelf, state, int(prop.GetValueUInt()));
        return true;
    }
    // Of the faces an object's style keeps the weight and the slant.
    if ((name != PropBase::kTextStylePlain && name != PropBase::kTextStyleBold && name != PropBase::kTextStyleItalic
            && name != PropBase::kTextStyleFace)
        || !ShowsText(object) || !window || !window->GetLayout())
        return false;
    Vireo::BaseCharacterStyle text;
    text.face = StyleFace(*window->GetLayout(), object, state);
    const uint16_t before = text.face;
    ApplyFormatImplOnCharStyle(prop, text);
    text.face &= kStyleFaces;
    if (text.face == before)
        return true;
    S& local = object.GetStyle().local;
    if ((text.face ^ before) & Face::kBold)
        local.Set(S::kSelf, state, S::kFontWeight, std::string(text.face & Face::kBold ? "bold" : "normal"));
    if ((text.face ^ before) & Face::kItalic)
        local.Set(S::kSelf, state, S::kFontStyle, std::string(text.face & Face::kItalic ? "italic" : "normal"));
    window->GetLayout()->GetObjectStore().MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    return true;
}

bool PropTextFormatter::ApplyFormatImplOnCharStyle(const Prop& prop, Vireo::BaseCharacterStyle& style) const
{
    using C = Vireo::BaseCharacterStyle;
    const std::string& name = prop.GetName();
    if (name == PropBase::kTextFont) {
        style.font = uint16_t(prop.GetValueShort());
        style.mask |= C::kMaskFont;
    } else if (name == PropBase::kTextSize) {
        const int16_t size = prop.GetValueShort();
        if (size < 0)
            return false;
        if (size == 0) {
            style.mask &= uint16_t(~C::kMaskSize);
            return true;
        }
        style.size = float(size);
        style.mask |= C::kMaskSize;
    } else if (name == PropBase::kTextColor) {
        style.color = TextColorOfStyle(prop.GetValueColor());
        style.mask |= C::kMaskColor;
    } else if (name == PropBase::kTextStylePlain) {
        style.face = 0;
        style.mask |= C::kMaskFace;
    } else if (name == PropBase::kTextStyleFace) {
        // The weight and slant given; the other faces stay.
        const uint16_t faces = uint16_t(prop.GetValueShort()) & kStyleFaces;
        style.face = uint16_t((style.face & ~kStyleFaces) | faces);
        style.mask |= C::kMaskFace;
    } else if (const uint16_t bits = FaceBitsOf(name)) {
        style.face = WithFace(style.face, bits, prop.GetOldMixed() || !HasFace(style.face, bits));
        style.mask |= C::kMaskFace;
    } else {
        return false;
    }
    return true;
}

std::span<const std::pair<const char*, uint16_t>> PropTextFormatter::FaceKeys() { return kFaceKeys; }

int16_t PropTextFormatter::WeightAndSlantOf(uint16_t face) { return int16_t(face & kStyleFaces); }

uint16_t PropTextFormatter::FaceBitsOf(std::string_view name)
{
    for (const auto& [key, bits] : kFaceKeys)
        if (name == key)
            return bits;
    return 0;
}

bool PropTextFormatter::HasFace(uint16_t face, uint16_t bits) { return (face & FaceGroup(bits)) == bits; }

uint16_t PropTextFormatter::WithFace(uint16_t face, uint16_t bits, bool on)
{
    face = uint16_t(face & ~FaceGroup(bits));
    return on ? uint16_t(face | bits) : face;
}

bool PropTextFormatter::ShowsText(const Vireo::LayoutObject& object)
{
    const uint8_t kind = object.GetKind();
    return kind == LO::kField || kind == LO::kText || IsButton(object) || kind == LO::kTabPanel || kind == LO::kPopover;
}

bool PropTextFormatter::HasVerticalText(const Vireo::LayoutObject& object)
{
    using LO = Vireo::LayoutObject;
    return object.GetKind() == LO::kField || object.GetKind() == LO::kText || object.GetKind() == LO::kButton;
}
