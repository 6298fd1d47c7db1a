/*
 * Applies field properties to field objects: entry and display flags, control style, data source,
 * value list, auto-complete and repetitions. The variant with a window is tried first, since many
 * keys need the schema, theme or property group; when it declines, the one without a window
 * handles plain flags through ApplyFieldBit. Turning on auto-complete may ask the user a question,
 * and the answer is shared by the fields of a pass until ResetData. Changes that affect the layout
 * view set a flag on the shared formatter.
 */
#include "layoutmode/PropFieldFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/TSelectionAttrs.h"

#include "layoutmode/SelectionPropMgr.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"

#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

#include <algorithm>
#include <cstdlib>

namespace {

using F = Vireo::FieldLayoutObject;

bool ApplyFieldBit(const Prop& prop, F& field)
{
    // The last value marks bits that mean the opposite of their property: setting browse-mode
    // entry to true clears kNoEntryInBrowse, and setting it to false sets that bit.
    static constexpr PropFormatter::FlagKey kFieldBits[] = { { PropBase::kFieldBrowseModeEntry, F::kNoEntryInBrowse, true },
        { PropBase::kFieldFindModeEntry, F::kNoEntryInFind, true },
        { PropBase::kFieldSelectAllOnEntry, F::kSelectAllOnEntry, false },
        { PropBase::kFieldVisualSpellCheck, F::kNoVisualSpellCheck, true },
        { PropBase::kFieldExitOnTab, F::kTabToNext, false }, { PropBase::kFieldExitOnReturn, F::kReturnToNext, false },
        { PropBase::kFieldExitOnEnter, F::kEnterToNext, false },
        { PropBase::kFieldVScrollBar, F::kVerticalScrollBar, false },
        { PropBase::kFieldAutoComplete, F::kAutoComplete, false },
        { PropBase::kFieldIncludeOtherItem, F::kOtherItem, false },
        { PropBase::kFieldIncludeEditItem, F::kEditItem, false } };
    if (prop.GetName() == PropBase::kPlaceholderCalc) {
        field.SetPlaceholder(prop.GetValueUnistring());
        // This is a free function, so it reaches the update flag through the shared formatter.
        PropFieldFormatter::GetFormatter().MarkNeedsLayoutViewUpdate();
        return true;
    }
    if (prop.GetName() == PropBase::kShowPlaceholderInFindMode) {
        field.SetShowPlaceholderInFindMode(prop.GetValueBool());
        return true;
    }
    if (prop.GetName() == PropBase::kFieldInputMethodMode) {
        const int32_t mode = prop.GetValueInt();
        // The mode is stored in eight bits. Without this test 256 would wrap to 0 and select a
        // different mode instead of being refused.
        if (mode < 0 || mode > 255)
            return false;
        field.SetInputMode(uint8_t(mode));
        return true;
    }
    uint32_t flags = field.GetFieldFlags();
    if (!PropFormatter::ApplyFlagKey(prop, kFieldBits, flags))
        return false;
    field.SetFieldFlags(flags);
    return true;
}

// Auto-complete offers the values of the field's index: a stored field
// without one has to be indexed.
bool NeedsIndexForAutoComplete(const TNDocWindow& window, const F& field)
{
    Vireo::DBFieldDefinition def;
    // ResolveField has to come first because it fills the definition that the other two tests
    // read. A field that cannot be resolved counts as needing no index.
    return Vireo::ActiveObjectBase::ResolveField(window, field, def) && def.IsStored() && !def.IsIndexed();
}

// Checks that the field can have auto-complete before touching its bit. The result says whether
// the bit was written; a refusal leaves the flags as they were.
bool ApplyAutoComplete(const PropFieldFormatter& formatter, const Prop& prop, F& field, const TNDocWindow& window)
{
    Vireo::DBFieldDefinition def;
    if (!Vireo::ActiveObjectBase::ResolveField(window, field, def))
        return false;
    const uint8_t display = field.GetDisplayType();
    // The range test relies on the types from number to timestamp being adjacent in the
    // enumeration. Fields of those types get auto-complete only as a drop-down list.
    const bool dataType = def.dataType >= Vireo::DBDataType::kNumber && def.dataType <= Vireo::DBDataType::kTimestamp;
    if (def.kind != Vireo::DBFieldDefinition::kNormal || def.dataType == Vireo::DBDataType::kContainer
        || display == F::kConcealed || (dataType && display != F::kDropDownList))
        return false;
    const bool on = prop.GetValueBool();
    // Only switching on needs the user's consent; switching off goes straight to clearing the bit.
    if (on && !formatter.ValidateAutoComplete(field, window))
        return false;
    field.SetFieldFlags(on ? field.GetFieldFlags() | F::kAutoComplete : field.GetFieldFlags() & ~uint32_t(F::kAutoComplete));
    return true;
}

// The control-style masks below give auto-complete as 0x800; the field
// object keeps it in 0x200, so the two bits trade places.
uint32_t Bits(uint32_t mask)
{
    constexpr uint32_t kMaskAutoComplete = 0x800;
    const bool maskBit = mask & kMaskAutoComplete, ownBit = mask & F::kAutoComplete;
    mask &= ~(kMaskAutoComplete | F::kAutoComplete);
    // Both bits were read before being cleared, so neither overwrites the other. For example
    // 0x00080C08 becomes 0x00080608: 0x800 moves to 0x200 and the remaining bits stay in place.
    return mask | (maskBit ? uint32_t(F::kAutoComplete) : 0u) | (ownBit ? kMaskAutoComplete : 0u);
}

bool IsContainerField(const TNDocWindow& window, const F& field)
{
    Vireo::DBFieldDefinition def;
    // A field that cannot be resolved counts as no container, so the container checks in
    // ApplyWindowFieldKey let it through.
    return Vireo::ActiveObjectBase::ResolveField(window, field, def) && def.dataType == Vireo::DBDataType::kContainer;
}

using S = Vireo::TNStyle;

bool ClassicLook(const TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    return layout && (layout->IsClassicTheme() || layout->GetTheme().IsClassicRefinedTheme());
}

// A value of the field's resolved style for the frame in its normal state.
Vireo::BaseStyleConverter SelfStyle(const F& field, const TNDocWindow& window, S::Component c = S::kSelf)
{
    const auto& layout = window.GetLayout();
    // With no layout there is no theme to ask, so the style is resolved against the Modern theme.
    return Vireo::BaseStyleConverter(field.GetStyle(), layout ? layout->GetTheme() : *Vireo::TNTheme::Modern(),
        uint8_t(field.GetKind()), c, S::kNormal);
}

void ClearTextyField(F& field) { field.GetStyle().local.Clear(S::kSelf, S::kNormal, S::kTextyField); }

// A pop-up menu's frame drops a shadow of the border's width, with room
// for it on the right and below.
void ApplyPopupShadow(F& field, const TNDocWindow& window)
{
    const Vireo::BaseStyleConverter self = SelfStyle(field, window);
    // A border thinner than one point still gets a one-point shadow: width 0 gives 1, width 3
    // gives 3.
    const float w = std::max(1.0f, self.GetLength(S::kBorderWidth).value);
    auto shadows = S::ParseBoxShadows(self.GetText(S::kBoxShadow));
    // The first existing shadow is the starting point, so what it sets besides its offsets is
    // kept. Further shadows are dropped, because only this one is written back.
    S::BoxShadow shadow = shadows.empty() ? S::BoxShadow() : shadows.front();
    shadow.offsetX = shadow.offsetY = S::Length { w, S::Length::kPoints };
    S& local = field.GetStyle().local;
    local.Set(S::kSelf, S::kNormal, S::kBoxShadow, S::FormatBoxShadows({ shadow }));
    local.Set(S::kSelf, S::kNormal, S::kMarginRight, S::Length { w, S::Length::kPoints });
    local.Set(S::kSelf, S::kNormal, S::kMarginBottom, S::Length { w, S::Length::kPoints });
}

// A new control style keeps only the options that style offers, and the
// field's style takes the type of that style.
void ApplyControlStyle(int32_t style, F& field, const TNDocWindow& window)
{
    // The flags are read before the style changes, since the decisions below depend on which
    // options were on under the previous style.
    const uint32_t old = field.GetFieldFlags();
    field.SetDisplayType(uint8_t(style));
    const bool override = SelfStyle(field, window).GetText(S::kOverrideWithClassicTheme) == "true";
    const bool plain = ClassicLook(window) || override;
    S& local = field.GetStyle().local;
    // Local frame effects are removed so that settings made for the previous control style do not
    // linger. A pop-up menu may get its shadow and margins back further down.
    if (plain || SelfStyle(field, window).GetText(S::kFillEffect) == "4")
        for (S::Property p : { S::kFillEffect, S::kBoxShadow, S::kMarginRight, S::kMarginBottom })
            local.Clear(S::kSelf, S::kNormal, p);
    // These bits survive any change to a style in the table. After the swap in Bits the mask does
    // not include the field's auto-complete bit, so that option survives only where a table entry
    // keeps it: styles 0, 1 and 6, whose masks contain 0x800.
    uint32_t flags = old & Bits(0xFFE3F2F6);
    // The kept masks use the mask numbering and must go through Bits, while typeFlag is tested
    // directly against the field's own flags. When that flag was on, the object type is typeWith,
    // otherwise type. Style 1 with 0x400 on becomes kFieldDropDownList, and without it
    // kFieldEditBox.
    static constexpr struct {
        int32_t style;
        uint32_t kept;
        uint8_t type, typeWith;
        uint32_t typeFlag;
    } kKept[] = { { 0, 0x00040900, S::kFieldEditBox, S::kFieldTextArea, F::kVerticalScrollBar },
        { 1, 0x00080C08, S::kFieldEditBox, S::kFieldDropDownList, 0x400 },
        { 2, 0x00180009, S::kFieldPopUpMenu, S::kFieldPopUpMenu, 0 },
        { 3, 0x00000001, S::kFieldCheckboxSet, S::kFieldCheckboxSet, 0 },
        { 4, 0x00000001, S::kFieldRadioButtonSet, S::kFieldRadioButtonSet, 0 },
        { 6, 0x00080C00, S::kFieldEditBox, S::kFieldDropDownCalendar, 0x400 },
        { 7, 0, S::kFieldEditBox, S::kFieldEditBox, 0 } };
    for (const auto& entry : kKept) {
        if (entry.style != style)
            continue;
        flags |= old & Bits(entry.kept);
        field.GetStyle().SetObjectType(entry.typeFlag && (old & entry.typeFlag) ? entry.typeWith : entry.type, true);
    }
    // The fill effect is asked for again on purpose: if it was 4 above, its local value has been
    // cleared since, and this reads what is left without it.
    if (style == 2 && (plain || SelfStyle(field, window).GetText(S::kFillEffect) == "4"))
        ApplyPopupShadow(field, window);
    // An icon chosen through the checkbox icon property is stored in this same place and would
    // otherwise carry over to the radio buttons.
    if (style == 4)
        local.Clear(S::kIcon, S::kChecked, S::kIconType);
    // Style 5 and those above 7 have no table entry and would be left with only the common bits,
    // so their old flags are put back whole.
    if (style == 5 || style > 7)
        flags = old;
    field.SetFieldFlags(flags);
    ClearTextyField(field);
}

// The inspector shows the object's first sub-object again.
void ResetSubObject(const TNDocWindow& window)
{
    if (Prop* index = window.GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kObjectSubTypeSelectedIndex))
        index->SetValueInt(0, true);
}

// The field object names its field and value list where the properties
// carry keys: a key is written as the name it has in the window's file. A
// key the file does not know leaves the object as it was.
bool ApplyKeyedSource(const Prop& prop, F& field, const TNDocWindow& window)
{
    const std::string& name = prop.GetName();
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    if (name == PropBase::kFieldDataSource) {
        const PropFieldSpecValue& spec = prop.GetValueFieldSpec();
        Vireo::unistring alias, fieldName;
        // The specification names a table alias, but the field catalog belongs to the underlying
        // table, so the alias is resolved first. A result of 0 means there is no such table, and
        // the lookups are skipped.
        const uint64_t table = schema.GetAliasTable(spec.table.GetSerialKeyValue());
        // GetMemberName returns zero on success, hence the negations. Both names must be found
        // before either is written, so the field is not left with half a source.
        if (table && !schema.GetTableAliasCatalog().GetMemberName(spec.table, alias)
            && !schema.GetFieldCatalog(table).GetMemberName(spec.field, fieldName)) {
            field.SetFieldName(alias + u"::" + fieldName);
            // Repetitions count from 1, so a specification that carries 0 or less is stored as 1.
            field.SetFirstRepetition(std::max<int16_t>(spec.repetition, 1));
        }
        return true;
    }
    if (name == PropBase::kFieldValueListKey) {
        Vireo::unistring list;
        // The unknown key means no value list and clears the name, unlike a key that is merely
        // missing from the catalog, which changes nothing.
        if (prop.GetValueListKey() == Vireo::KUnknown)
            field.SetValueList({});
        else if (!schema.GetValueListCatalog().GetMemberName(prop.GetValueListKey(), list))
            field.SetValueList(list);
        return true;
    }
    return false;
}

// The result tells whether the key belongs here, not whether the field changed. A container field
// that ignores a control style still returns true, which keeps the caller from trying the variant
// without a window.
bool ApplyWindowFieldKey(const Prop& prop, F& field, const TNDocWindow& window)
{
    if (ApplyKeyedSource(prop, field, window))
        return true;
    const std::string& name = prop.GetName();
    const bool container = IsContainerField(window, field);
    auto setBits = [&field](uint32_t bits, bool on) {
        field.SetFieldFlags(on ? field.GetFieldFlags() | bits : field.GetFieldFlags() & ~bits);
    };
    if (name == PropBase::kFieldControlStyle) {
        if (!container) {
            ApplyControlStyle(prop.GetValueInt(), field, window);
            ResetSubObject(window);
        }
    } else if (name == PropBase::kFieldVScrollBar) {
        if (!container && field.GetDisplayType() != F::kConcealed) {
            const bool on = prop.GetValueBool();
            setBits(F::kVerticalScrollBar, on);
            // Switching on leaves the object type alone when the field shows several repetitions;
            // switching off makes it an edit box in either case. The count is negative for one of
            // the two directions, hence the absolute value.
            if (!on || std::abs(field.GetRepetitionCount()) <= 1)
                field.GetStyle().SetObjectType(on ? S::kFieldTextArea : S::kFieldEditBox, false);
            ClearTextyField(field);
        }
    } else if (name == PropBase::kFieldInlineScrollBar) {
        if (!container)
            setBits(F::kOverlayScrollBar, prop.GetValueBool());
    } else if (name == PropBase::kFieldIncludeShowHide) {
        if (!container) {
            const bool on = prop.GetValueBool();
            setBits(F::kShowHideArrow, on);
            // Only the calendar and drop-down list have an object type of their own for the arrow.
            // Other display types get the flag and keep their type.
            if (on && field.GetDisplayType() == F::kCalendar)
                field.GetStyle().SetObjectType(S::kFieldDropDownCalendar, true);
            else if (on && field.GetDisplayType() == F::kDropDownList)
                field.GetStyle().SetObjectType(S::kFieldDropDownList, true);
            if (!on) {
                field.GetStyle().SetObjectType(S::kFieldEditBox, true);
                ResetSubObject(window);
            }
            ClearTextyField(field);
        }
    } else if (name == PropBase::kFieldCheckboxIconStyle) {
        const int32_t v = prop.GetValueInt();
        // Only 0 and 1 stand for an icon; another number leaves the style alone but still counts
        // as handled. The icon for 1 depends on whether the layout has the classic look.
        if (v == 0 || v == 1)
            field.GetStyle().local.Set(S::kIcon, S::kChecked, S::kIconType,
                std::string(v == 0 ? "7" : ClassicLook(window) ? "4" : "6"));
    } else if (name == PropBase::kFieldIncludeOtherItem) {
        if (!container)
            setBits(F::kOtherItem, prop.GetValueBool());
    } else if (name == PropBase::kFieldIncludeEditItem) {
        setBits(F::kEditItem, prop.GetValueBool());
    } else if (name == PropBase::kFieldOverrideFormattingWithValueList) {
        // The flag switches the formatting off while the property switches it on, so the value is
        // negated.
        setBits(F::kNoValueListFormatting, !prop.GetValueBool());
    } else if (name == PropBase::kFieldKeyboardType) {
        const Prop* types = window.GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kFieldKeyboardTypeStrings);
        // The property holds a position in the list of keyboard types, not the type itself.
        // Position 2 stores the low byte of the third entry's key; a position outside the list, or
        // a missing list, changes nothing.
        const int32_t i = prop.GetValueInt();
        if (types && i >= 0 && size_t(i) < types->GetValueUnistringKeyVector().size())
            field.SetKeyboardType(uint8_t(types->GetValueUnistringKeyVector()[size_t(i)].first & 0xFF));
    } else {
        return false;
    }
    return true;
}

}

// Limits the from and to properties to the range from 1 to the maximum held by another property of
// the same group. If that property is missing, the limits stay as they were.
void PropFieldFormatter::SetRepetitionsValidation(const TNDocWindow& window)
{
    const PropGroup& props = window.GetSelectionPropMgr().GetPropGroup();
    const Prop* max = props.GetProp(PropBase::kFieldRepetitionsMax);
    for (const char* key : { PropBase::kFieldRepetitionsFrom, PropBase::kFieldRepetitionsTo }) {
        Prop* prop = props.GetProp(key);
        if (!prop || !max)
            continue;
        prop->SetMinValue(1);
        prop->SetMaxValue(max->GetValueShort());
    }
}

bool PropFieldFormatter::ValidateAutoComplete(const F& field, const TNDocWindow& window) const
{
    // The user is asked at most once per pass. The answer worked out for the first field is
    // returned for the later ones, whatever their own index state.
    if (!mFirstInPass)
        return mAutoCompleteAllowed;
    mFirstInPass = false;
    mAutoCompleteAllowed = true;
    // Other display types need no index for this, so they are allowed without a question.
    if (field.GetDisplayType() != F::kEditBox && field.GetDisplayType() != F::kCalendar)
        return mAutoCompleteAllowed;
    const Prop* multiple = window.GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kSelectionContainsMultipleItems);
    if (!multiple || !multiple->GetValueBool()) {
        if (NeedsIndexForAutoComplete(window, field))
            mAutoCompleteAllowed = TNError::ConfirmAlert(TNError(int16_t(3860))) == 1;
        return mAutoCompleteAllowed;
    }
    const auto& layout = window.GetLayout();
    if (!layout)
        return mAutoCompleteAllowed;
    const auto objects = layout->GetObjectStore().GetAllObjects();
    // The search runs from the end of the object list and stops at the first selected field that
    // lacks an index. One question then covers the whole selection, and if no such field is found
    // auto-complete stays allowed.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const auto* selected = dynamic_cast<const F*>(*it);
        if (!selected || !selected->HasFlag(Vireo::LayoutObject::kSelected) || !NeedsIndexForAutoComplete(window, *selected))
            continue;
        mAutoCompleteAllowed = TNError::ConfirmAlert(TNError(int16_t(3861))) == 1;
        break;
    }
    return mAutoCompleteAllowed;
}

const PropFieldFormatter& PropFieldFormatter::GetFormatter()
{
    static const PropFieldFormatter* formatter = new PropFieldFormatter;
    return *formatter;
}

void PropFieldFormatter::ResetData() const
{
    // The base call sets mFirstInPass again, so the next ValidateAutoComplete works out a new
    // answer before returning one.
    PropFormatter::ResetData();
    mAutoCompleteAllowed = false;
}

bool PropFieldFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const
{
    auto* field = dynamic_cast<F*>(&object);
    if (!field)
        return false;
    // A field key this variant does not write still counts the field as
    // formatted.
    ApplyFieldBit(prop, *field);
    return true;
}

bool PropFieldFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs) const
{
    return ApplyFormatImpl(prop, static_cast<Vireo::LayoutObject&>(attrs.GetFieldObject()));
}

// The repetitions a field shows: the first, how many, and which way.
bool PropFieldFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const
{
    auto* field = dynamic_cast<F*>(&object);
    const std::string& name = prop.GetName();
    if (field && window && ApplyWindowFieldKey(prop, *field, *window)) {
        mNeedsLayoutViewUpdate = true;
        return true;
    }
    // Reported as handled even when refused. Returning false would send the key on to
    // ApplyFieldBit, which sets the same bit without looking at the field's type or index.
    if (field && window && name == PropBase::kFieldAutoComplete) {
        ApplyAutoComplete(*this, prop, *field, *window);
        mNeedsLayoutViewUpdate = true;
        return true;
    }
    const bool from = name == PropBase::kFieldRepetitionsFrom, to = name == PropBase::kFieldRepetitionsTo;
    if (!field || !window || (!from && !to && name != PropBase::kFieldRepsAreVertical))
        return false;
    const int16_t count = field->GetRepetitionCount(), first = field->GetFirstRepetition();
    // The sign of the count holds the direction, positive for vertical. It is taken off for the
    // arithmetic and put back when the new count is stored.
    const int sign = count < 0 ? -1 : 1;
    if (!from && !to) {
        field->SetRepetitionCount(int16_t(std::abs(count) * (prop.GetValueBool() ? 1 : -1)));
        mNeedsLayoutViewUpdate = true;
        return true;
    }
    Vireo::DBFieldDefinition def;
    // A field that cannot be resolved is treated as having a single repetition.
    int max = Vireo::ActiveObjectBase::ResolveField(*window, *field, def) ? std::max<int>(def.repetitions, 1) : 1;
    int f = 0, n = 0;
    if (from) {
        // Moving the start keeps the last repetition shown. With 3 to 6 shown (first 3, count 4),
        // a start of 5 gives count 3 + 4 - 5 = 2, so 5 to 6. A start beyond the old end shows just
        // that one.
        f = std::clamp<int>(prop.GetValueShort(), 1, max);
        n = std::max(first + std::abs(count) - f, 1);
    } else {
        const int t = prop.GetValueShort();
        // Moving the end keeps the start unless the end lies before it. With first 3, an end of 6
        // gives count 4, while an end of 2 moves the start to 2 and gives count 1.
        f = std::max(std::min<int>(first, t), 1);
        n = std::max(std::min(t, max) - f + 1, 1);
    }
    // Cuts a range that runs past the last repetition. With a maximum of 5, first 3 and count 4, a
    // start of 2 gives count 5, which would end at 6; the count becomes 4, so 2 to 5.
    if (f + n - 1 > max)
        n = max + 1 - f;
    field->SetFirstRepetition(int16_t(f));
    field->SetRepetitionCount(int16_t(n * sign));
    mNeedsLayoutViewUpdate = true;
    return true;
}

// New-object defaults take the scroll-bar and keyboard settings.
bool PropFieldFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs, const TNDocWindow* window) const
{
    const std::string& name = prop.GetName();
    // Declining makes the base class try the variant without a window, so other flag keys still
    // reach the default field through ApplyFieldBit. Control style and repetition keys write
    // nothing there.
    if (!window
        || (name != PropBase::kFieldVScrollBar && name != PropBase::kFieldInlineScrollBar
            && name != PropBase::kFieldKeyboardType))
        return false;
    return ApplyFormatImpl(prop, attrs.GetFieldObject(), window);
}
